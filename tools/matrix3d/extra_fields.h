// Matrix and rotation file lines with more than three fields: the library
// ignores the rest (stored files rely on that), so the tool reads them as
// it does, but says so on standard error, with what the file probably is.
#ifndef MATRIX3D_TOOL_EXTRA_FIELDS_H
#define MATRIX3D_TOOL_EXTRA_FIELDS_H

#include <string>
#include <vector>

// `lines` are the lines the reader took (a UTF-8 byte order mark in front
// of the first one already skipped), `name` the input as messages call it.
// One warning for the first line with extra fields, if any.
void warnAboutExtraFields(const std::string& name, const std::vector<std::string>& lines);

#endif
