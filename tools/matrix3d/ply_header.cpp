/*
 * Parses a PLY header one line at a time into a PlyHeader and refuses what the mapper could not
 * use. PlyHeaderReader::line keeps the raw bytes, then chooses by line number for the first two
 * lines and by keyword after that. Properties attach to the element declared last, so the order of
 * lines matters. end_header leads to finish, which works out record sizes, finds the vertex
 * properties and checks their types. The indices and flags that it sets hold only once kDone is
 * returned.
 */
#include "ply_header.h"

#include <cstring>

#include "tool.h"

namespace {

struct TypeName {
  const char* name;
  PlyType type;
};
// Both spellings of each type: the original names and the sized ones.
const TypeName kTypeNames[] = {
    {"char", PlyType::kInt8},      {"uchar", PlyType::kUint8},   {"short", PlyType::kInt16},
    {"ushort", PlyType::kUint16},  {"int", PlyType::kInt32},     {"uint", PlyType::kUint32},
    {"float", PlyType::kFloat},    {"double", PlyType::kDouble}, {"int8", PlyType::kInt8},
    {"uint8", PlyType::kUint8},    {"int16", PlyType::kInt16},   {"uint16", PlyType::kUint16},
    {"int32", PlyType::kInt32},    {"uint32", PlyType::kUint32}, {"float32", PlyType::kFloat},
    {"float64", PlyType::kDouble},
};
// Used for messages only: typeNamed goes by kTypeNames, so a new spelling has to be added in both
// places.
const char kTypeList[] =
    "char, uchar, short, ushort, int, uint, float, double, or int8, uint8, int16, uint16, int32, "
    "uint32, float32, float64";

bool typeNamed(const std::string& name, PlyType* type) {
  for (const TypeName& t : kTypeNames)
    if (name == t.name) {
      *type = t.type;
      return true;
    }
  return false;
}

bool isIntegerType(PlyType type) { return type != PlyType::kFloat && type != PlyType::kDouble; }

// The words of a line, split at blanks and tabs.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') j++;
    // Trailing blanks leave j equal to i, so no empty word is added: " a\tb " gives "a" and "b".
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool isDecimal(const std::string& word, uint64_t* value) {
  if (word.empty() || word.size() > 19) return false;  // below 2^63
  uint64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = 10 * v + static_cast<uint64_t>(c - '0');
  }
  *value = v;
  return true;
}

std::string quoted(const std::string& word) { return "'" + shortPrintable(word) + "'"; }

}  // namespace

size_t plyTypeSize(PlyType type) {
  // Indexed by the value of PlyType, so the sizes must stay in the enum's order.
  static const size_t kSizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
  return kSizes[static_cast<int>(type)];
}

// Works because the first eight rows of kTypeNames follow PlyType's order: kInt16 is 2, and row 2
// is "short". A type declared as int16 is therefore reported as short.
const char* plyTypeName(PlyType type) { return kTypeNames[static_cast<int>(type)].name; }

// header_.lines already counts the line being read, so the message names that line. For a failure
// in finish it is the line of end_header, which is why some messages there add the element's own
// line.
PlyHeaderReader::Status PlyHeaderReader::bad(std::string* error, const std::string& what) {
  *error = "header line " + std::to_string(header_.lines) + ": " + what;
  return kBad;
}

PlyHeaderReader::Status PlyHeaderReader::end(std::string* error) {
  *error = "the input ends in the header, after line " + std::to_string(header_.lines) +
           ", with no end_header";
  return kBad;
}

PlyHeaderReader::Status PlyHeaderReader::line(const char* bytes, size_t length,
                                              std::string* error) {
  PlyHeader& h = header_;
  h.lines++;
  // PlyMapper::readHeader passes on at most one byte more than the limit, which is enough to fail
  // here without waiting for the LF.
  if (length > kPlyHeaderLineMax)
    return bad(error, "longer than " + std::to_string(kPlyHeaderLineMax) + " bytes");
  // Checked before the append, so the kept text never grows past the limit.
  if (h.text.size() + length > kPlyHeaderMax)
    return bad(error, "the header is longer than " + std::to_string(kPlyHeaderMax >> 20) +
                          " MiB, with no end_header");
  if (std::memchr(bytes, '\0', length) != nullptr) return bad(error, "a NUL byte, not text");
  // Taken before the append: for end_header it becomes endLine, the point where PlyMapper::emit
  // splits the text to insert its comment line.
  const size_t lineStart = h.text.size();
  // The bytes are kept with their line end, since the header is written out from this text.
  // Parsing works on the stripped copy below.
  h.text.append(bytes, length);
  std::string text(bytes, length);
  // LF first, then CR, so "ply\r\n" and "ply\n" both become "ply". A last line without LF passes
  // through unchanged.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const std::vector<std::string> words = wordsOf(text);
  // A blank line has the empty keyword, matches no branch and ends in a refusal.
  const std::string keyword = words.empty() ? "" : words[0];
  if (h.lines == 1) {
    // Compares the whole line and not the keyword, so "ply" followed by a blank is refused.
    if (text != "ply") return bad(error, "not \"ply\": not a PLY file");
    return kMore;
  }
  if (h.lines == 2) {
    if (keyword != "format" || words.size() != 3)
      return bad(error, "not \"format FORMAT 1.0\" (the second line of a PLY header)");
    if (words[1] == "ascii")
      h.format = PlyFormat::kAscii;
    else if (words[1] == "binary_little_endian")
      h.format = PlyFormat::kBinaryLittleEndian;
    else if (words[1] == "binary_big_endian")
      h.format = PlyFormat::kBinaryBigEndian;
    else
      return bad(error, "format " + quoted(words[1]) +
                            " is not ascii, binary_little_endian or binary_big_endian");
    if (words[2] != "1.0") return bad(error, "version " + quoted(words[2]) + ", not 1.0");
    return kMore;
  }
  // Reached from the third line on, so a comment between "ply" and the format line is refused.
  if (keyword == "comment" || keyword == "obj_info") return kMore;  // kept as they are
  if (keyword == "end_header") {
    if (words.size() != 1) return bad(error, "end_header followed by more on its line");
    h.endLine = lineStart;
    return finish(error);
  }
  if (keyword == "element") {
    if (words.size() != 3) return bad(error, "not \"element NAME COUNT\"");
    if (h.elements.size() == kPlyElementsMax)
      return bad(error, "more than " + std::to_string(kPlyElementsMax) + " elements");
    if (words[1].size() > kPlyNameMax)
      return bad(error, "an element name of " + std::to_string(words[1].size()) +
                            " bytes (at most " + std::to_string(kPlyNameMax) + ")");
    // With names unique, finish can find at most one element called vertex.
    for (const PlyElement& e : h.elements)
      if (e.name == words[1])
        return bad(error, "a second element " + quoted(words[1]) + " (line " +
                              std::to_string(e.line) + " is the first)");
    PlyElement e;
    e.name = words[1];
    e.line = h.lines;
    if (!isDecimal(words[2], &e.count))
      return bad(error, "element " + quoted(words[1]) + " has count " + quoted(words[2]) +
                            ", not a whole number below 2^63");
    h.elements.push_back(e);
    return kMore;
  }
  if (keyword == "property") {
    if (h.elements.empty()) return bad(error, "a property before any element");
    // The reference points into h.elements and stays valid because this branch adds no element.
    PlyElement& e = h.elements.back();
    PlyProperty p;
    const bool list = words.size() >= 2 && words[1] == "list";
    // "property float x" has three words and "property list uchar int faces" has five. Past this
    // check, words[2], words[3] and words.back() can be read without a further size test.
    if (words.size() != (list ? 5u : 3u))
      return bad(error,
                 list ? "not \"property list COUNT-TYPE TYPE NAME\""
                      : "not \"property TYPE NAME\" or \"property list COUNT-TYPE TYPE NAME\"");
    p.list = list;
    p.name = words.back();
    if (p.name.size() > kPlyNameMax)
      return bad(error, "a property name of " + std::to_string(p.name.size()) + " bytes (at most " +
                            std::to_string(kPlyNameMax) + ")");
    if (list && !typeNamed(words[2], &p.countType))
      return bad(error,
                 "list count type " + quoted(words[2]) + " is not a PLY type (" + kTypeList + ")");
    // The length is used as a whole number of entries, and countMax in the mapper has bounds for
    // integer types only.
    if (list && !isIntegerType(p.countType))
      return bad(error, "list count type " + quoted(words[2]) + " is not an integer type");
    const std::string& type = words[list ? 3 : 1];
    if (!typeNamed(type, &p.type))
      return bad(error, "property type " + quoted(type) + " is not a PLY type (" + kTypeList + ")");
    if (e.properties.size() == kPlyPropertiesMax)
      return bad(error, "element " + quoted(e.name) + " has more than " +
                            std::to_string(kPlyPropertiesMax) + " properties");
    // A repeated x would leave it open which value to map, because finish keeps one index for each
    // name.
    for (const PlyProperty& q : e.properties)
      if (q.name == p.name)
        return bad(error, "a second property " + quoted(p.name) + " in element " + quoted(e.name));
    e.properties.push_back(p);
    return kMore;
  }
  return bad(error, quoted(text) +
                        " is not a PLY header line (comment, obj_info, element, property or "
                        "end_header)");
}

// Runs once, on end_header: fixedSize is added to and not reset, so a second run would double it.
PlyHeaderReader::Status PlyHeaderReader::finish(std::string* error) {
  PlyHeader& h = header_;
  bool found = false;
  for (size_t i = 0; i < h.elements.size(); i++) {
    PlyElement& e = h.elements[i];
    // Such an element would have a fixedSize of 0, and the binary body divides by fixedSize to
    // count whole records. With a count of 0 it may pass, as no record is then looked for.
    if (e.properties.empty() && e.count > 0)
      return bad(error, "element " + quoted(e.name) + " (line " + std::to_string(e.line) +
                            ") has records but no property");
    for (const PlyProperty& p : e.properties) {
      // Float x, y, z and three uchar colours give 12 + 3 = 15 bytes. With a list among the
      // properties the sum covers the scalars alone, so hasList must be tested before it is taken
      // as a record's size.
      if (p.list)
        e.hasList = true;
      else
        e.fixedSize += plyTypeSize(p.type);
    }
    if (e.name == "vertex") h.vertex = i, found = true;
  }
  if (!found) return bad(error, "no element vertex, so no points to map");
  const PlyElement& v = h.elements[h.vertex];
  const char* const names[2][3] = {{"x", "y", "z"}, {"nx", "ny", "nz"}};
  // Set 0 is the position, which must be complete; set 1 is the normal, which may be absent.
  for (int set = 0; set < 2; set++) {
    // Points straight at the header's own array, whose entries start at -1, so an entry still
    // negative after the search means a missing property.
    int* index = set == 0 ? h.xyz : h.normals;
    for (size_t i = 0; i < v.properties.size(); i++)
      for (int k = 0; k < 3; k++)
        if (v.properties[i].name == names[set][k]) index[k] = static_cast<int>(i);
    const bool all = index[0] >= 0 && index[1] >= 0 && index[2] >= 0;
    // Names the first one missing: a vertex with x alone is refused for y.
    if (set == 0 && !all)
      return bad(error, std::string("element vertex (line ") + std::to_string(v.line) +
                            ") has no property " +
                            names[0][index[0] < 0   ? 0
                                     : index[1] < 0 ? 1
                                                    : 2]);
    // Clearing the whole set lets later code test normals[0] alone to learn whether there are
    // normals.
    if (set == 1 && !all) {
      // A lone nx is some other quantity: passed through, not mapped.
      index[0] = index[1] = index[2] = -1;
      continue;
    }
    for (int k = 0; k < 3; k++) {
      const PlyProperty& p = v.properties[static_cast<size_t>(index[k])];
      if (p.list)
        return bad(error,
                   std::string("vertex property ") + names[set][k] + " is a list, not one number");
      if (isIntegerType(p.type))
        return bad(error, std::string("vertex property ") + names[set][k] + " is " +
                              plyTypeName(p.type) +
                              ": the tool maps float or double coordinates and normals");
    }
  }
  // The loop above left only float and double, so comparing y and z with x settles all three. The
  // mapper gathers them as one type T, which is why a mix is refused.
  const PlyType type = v.properties[static_cast<size_t>(h.xyz[0])].type;
  for (int k = 1; k < 3; k++)
    if (v.properties[static_cast<size_t>(h.xyz[k])].type != type)
      return bad(error, "vertex properties x, y and z are not of one type");
  h.doubles = type == PlyType::kDouble;
  // Checked apart from x, y and z: float positions with double normals are accepted, as each set
  // has its own flag and buffers.
  if (h.normals[0] >= 0) {
    const PlyType normal = v.properties[static_cast<size_t>(h.normals[0])].type;
    for (int k = 1; k < 3; k++)
      if (v.properties[static_cast<size_t>(h.normals[k])].type != normal)
        return bad(error, "vertex properties nx, ny and nz are not of one type");
    h.normalDoubles = normal == PlyType::kDouble;
  }
  return kDone;
}
