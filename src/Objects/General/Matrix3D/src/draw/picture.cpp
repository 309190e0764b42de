// matrix3DDrawSVGChecked: the picture of a chain of poses (Matrix3DDraw.h;
// docs/drawing.md shows it). Two passes over the same things: the first
// finds what each view must hold, the second writes it, scaled to fit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Matrix3D.h"
#include "draw/caption.h"
#include "draw/svg_text.h"
#include "draw/views.h"
#include "errors/refusal.h"
#include "fp/default_env.h"

namespace {

// Layout, in pixels (the SVG's user units).
const double kPanel = 240;       // each view's square
const double kGap = 8;           // around and between the views
const double kTitle = 20;        // a view's title, above its drawing
const double kInset = 16;        // the drawing inside its view: room for the labels
const double kLabelOffset = 10;  // an axis's label, past its end
const double kCaptionLine = 16;
const double kCharWidth = 7;  // a caption character at 11px sans-serif, generous

const double kAxisLength = 1.25;  // a frame's axes, past the unit cube's edges
const double kWorldLength = 1.5;  // the world's, past the frames' at the identity

const char* const kAxisColour[3] = {"#d62728", "#2ca02c", "#1f77b4"};
const char* const kAxisName[3] = {"x", "y", "z"};
const char* const kViewName[kViewCount] = {"oblique", "top", "front", "side"};

struct Point {
  double p[3];
};

Point fromFloats(const float* v) { return {{v[0], v[1], v[2]}}; }

// Corner c of the box lo..hi: x from bit 0, y from bit 1, z from bit 2.
void boxCorner(const float lo[3], const float hi[3], int c, float out[3]) {
  for (int k = 0; k < 3; k++) out[k] = (c >> k & 1) != 0 ? hi[k] : lo[k];
}

bool finite3(const float v[3]) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool finitePose(const Matrix3D m) {
  for (int j = 0; j < 4; j++)
    if (!finite3(m[j])) return false;
  return true;
}

void mapPoint(const Matrix3D m, const float in[3], float out[3]) {
  Matrix3D copy;  // the array functions take a matrix they do not change
  std::memcpy(copy, m, sizeof copy);
  matrix3DMultiplyPoints(copy, in, out, 1);
}

struct Scene {
  const Matrix3D* poses;
  size_t count;
  Matrix3D last;  // the last pose: the cube's and the points' after
  const float* points;
  size_t pointCount;
  size_t stride;  // every stride-th point is drawn
  float lo[3], hi[3];
  m3dView views[kViewCount];

  // Each point drawn in a view.
  template <class Visit>
  void forEachPoint(Visit visit) const {
    for (int k = 0; k < 3; k++) {
      Point end = {{0, 0, 0}};
      visit(end);
      end.p[k] = kWorldLength;
      visit(end);
    }
    for (int c = 0; c < 8; c++) {
      const float one[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
      float corner[3], image[3];
      boxCorner(zero, one, c, corner);
      visit(fromFloats(corner));
      mapPoint(last, corner, image);
      visit(fromFloats(image));
    }
    for (size_t n = 0; n < count; n++) {
      for (int k = 0; k < 3; k++) visit(axisEnd(poses[n], k));
      visit(fromFloats(poses[n][3]));
    }
    if (pointCount == 0) return;
    for (size_t i = 0; i < pointCount; i += stride) {
      float image[3];
      mapPoint(last, points + 3 * i, image);
      visit(fromFloats(points + 3 * i));
      visit(fromFloats(image));
    }
    for (int c = 0; c < 8; c++) {
      float corner[3], image[3];
      boxCorner(lo, hi, c, corner);
      mapPoint(last, corner, image);
      visit(fromFloats(corner));
      visit(fromFloats(image));
    }
  }

  // The end of axis k of a pose: its origin plus kAxisLength times column k.
  static Point axisEnd(const Matrix3D m, int k) {
    Point e;
    for (int i = 0; i < 3; i++) e.p[i] = m[3][i] + kAxisLength * static_cast<double>(m[k][i]);
    return e;
  }
};

// Where a view's drawing goes: a point's pixels are
// (x0 + scale * (X - mid X), y0 - scale * (Y - mid Y)).
struct Placement {
  const m3dView* view;
  double scale, x0, y0, midX, midY;
  double x(const Point& q) const { return x0 + scale * (m3dDot(view->right, q.p) - midX); }
  double y(const Point& q) const { return y0 - scale * (m3dDot(view->up, q.p) - midY); }
};

double panelLeft(int v) { return kGap + (v % 2) * (kPanel + kGap); }
double panelTop(int v) { return kGap + (v / 2) * (kPanel + kGap); }

// The top, front and side views share one scale, so that lengths compare
// between them, each centred on what it holds. The oblique view is
// centred on the centre of everything's box and fits the upright cylinder
// about it that holds it all: its scale and centre do not move as it turns
// about z (the example page turns it by drawing again), and only a little
// as the eye rises.
void placeViews(const Scene& scene, Placement placements[kViewCount]) {
  double lo[kViewCount][2], hi[kViewCount][2], boxLo[3], boxHi[3];
  for (int v = 0; v < kViewCount; v++) {
    lo[v][0] = lo[v][1] = INFINITY;
    hi[v][0] = hi[v][1] = -INFINITY;
  }
  for (int k = 0; k < 3; k++) boxLo[k] = INFINITY, boxHi[k] = -INFINITY;
  scene.forEachPoint([&](const Point& q) {
    for (int k = 0; k < 3; k++) {
      if (q.p[k] < boxLo[k]) boxLo[k] = q.p[k];
      if (q.p[k] > boxHi[k]) boxHi[k] = q.p[k];
    }
    for (int v = kViewTop; v < kViewCount; v++) {
      const double c[2] = {m3dDot(scene.views[v].right, q.p), m3dDot(scene.views[v].up, q.p)};
      for (int k = 0; k < 2; k++) {
        if (c[k] < lo[v][k]) lo[v][k] = c[k];
        if (c[k] > hi[v][k]) hi[v][k] = c[k];
      }
    }
  });
  Point centre;
  for (int k = 0; k < 3; k++) centre.p[k] = 0.5 * boxLo[k] + 0.5 * boxHi[k];
  double across = 0, upright = 0;  // the cylinder's radius and half height
  scene.forEachPoint([&](const Point& q) {
    const double dx = q.p[0] - centre.p[0], dy = q.p[1] - centre.p[1];
    const double r = std::sqrt(dx * dx + dy * dy), h = std::fabs(q.p[2] - centre.p[2]);
    if (r > across) across = r;
    if (h > upright) upright = h;
  });

  // The world's axes give every view some width and height.
  const double room[2] = {kPanel - 2 * kInset, kPanel - kTitle - 2 * kInset};
  double scale = INFINITY;
  for (int v = kViewTop; v < kViewCount; v++)
    for (int k = 0; k < 2; k++) {
      const double extent = hi[v][k] - lo[v][k];
      if (extent > 0 && room[k] / extent < scale) scale = room[k] / extent;
    }
  for (int v = 0; v < kViewCount; v++) {
    Placement& p = placements[v];
    p.view = &scene.views[v];
    p.x0 = panelLeft(v) + kPanel / 2;
    p.y0 = panelTop(v) + kTitle + kInset + room[1] / 2;
    if (v == kViewOblique) {
      // Right is level (|X| <= across); up leans by the elevation.
      const double* up = p.view->up;
      const double high =
          std::sqrt(up[0] * up[0] + up[1] * up[1]) * across + std::fabs(up[2]) * upright;
      p.scale = std::fmin(room[0] / (2 * across), high > 0 ? room[1] / (2 * high) : INFINITY);
      p.midX = m3dDot(p.view->right, centre.p);
      p.midY = m3dDot(p.view->up, centre.p);
    } else {
      p.scale = scale;
      p.midX = 0.5 * lo[v][0] + 0.5 * hi[v][0];
      p.midY = 0.5 * lo[v][1] + 0.5 * hi[v][1];
    }
  }
}

// The writer of one view's things.
struct Writer {
  m3dSvgText& out;
  const Placement& at;

  void xy(const Point& q, char separator) { out.pair(at.x(q), at.y(q), separator); }
  void attribute(const char* name, double value) {
    out.put(" ");
    out.put(name);
    out.put("=\"");
    out.number(value, 1);
    out.put("\"");
  }
  void moveTo(const Point& q) {
    out.put("M");
    xy(q, ' ');
  }
  void lineTo(const Point& q) {
    out.put("L");
    xy(q, ' ');
  }

  // The twelve edges of a box from its eight corners (boxCorner's order).
  void boxPath(const char* style, const Point corners[8]) {
    out.put("<path ");
    out.put(style);
    out.put(" d=\"");
    static const int kRing[4] = {0, 1, 3, 2};
    for (int face = 0; face < 2; face++) {
      for (int i = 0; i < 4; i++) {
        if (i == 0)
          moveTo(corners[kRing[i] + 4 * face]);
        else
          lineTo(corners[kRing[i] + 4 * face]);
      }
      out.put("Z");
    }
    for (int c = 0; c < 4; c++) {
      moveTo(corners[c]);
      lineTo(corners[c + 4]);
    }
    out.put("\"/>\n");
  }

  void boxOf(const char* style, const Matrix3D* m, const float lo[3], const float hi[3]) {
    Point corners[8];
    for (int c = 0; c < 8; c++) {
      float corner[3], image[3];
      boxCorner(lo, hi, c, corner);
      if (m != nullptr) {
        mapPoint(*m, corner, image);
        corners[c] = fromFloats(image);
      } else {
        corners[c] = fromFloats(corner);
      }
    }
    boxPath(style, corners);
  }

  void text(double x, double y, const char* attributes, const char* words) {
    out.put("<text");
    attribute("x", x);
    attribute("y", y);
    out.put(attributes);
    out.put(">");
    out.put(words);
    out.put("</text>\n");
  }

  void pointSet(const char* style, const Scene& s, const Matrix3D* m) {
    out.put("<path ");
    out.put(style);
    out.put(" stroke-width=\"2.5\" stroke-linecap=\"round\" d=\"");
    for (size_t i = 0; i < s.pointCount; i += s.stride) {
      const float* v = s.points + 3 * i;
      float image[3];
      if (m != nullptr) mapPoint(*m, v, image);
      moveTo(fromFloats(m != nullptr ? image : v));
      out.put("h0");
    }
    out.put("\"/>\n");
  }

  // A frame's axes, the one farthest from the viewer first.
  void frame(const Matrix3D m) {
    int order[3] = {0, 1, 2};
    double depth[3];
    for (int k = 0; k < 3; k++) {
      const double column[3] = {m[k][0], m[k][1], m[k][2]};
      depth[k] = m3dDot(at.view->toward, column);
    }
    for (int i = 1; i < 3; i++)
      for (int j = i; j > 0 && depth[order[j]] < depth[order[j - 1]]; j--) {
        const int t = order[j];
        order[j] = order[j - 1];
        order[j - 1] = t;
      }
    const Point origin = fromFloats(m[3]);
    const double ox = at.x(origin), oy = at.y(origin);
    for (int i = 0; i < 3; i++) {
      const int k = order[i];
      const Point end = Scene::axisEnd(m, k);
      const double ex = at.x(end), ey = at.y(end);
      out.put("<g class=\"axis ");
      out.put(kAxisName[k]);
      out.put("\" stroke=\"");
      out.put(kAxisColour[k]);
      out.put("\" fill=\"");
      out.put(kAxisColour[k]);
      out.put("\" stroke-width=\"2\"><line");
      attribute("x1", ox);
      attribute("y1", oy);
      attribute("x2", ex);
      attribute("y2", ey);
      out.put("/><circle");
      attribute("cx", ex);
      attribute("cy", ey);
      out.put(" r=\"2.5\"/>");
      // The label past the end, along the axis as drawn; an axis seen end
      // on has it up and to the right.
      const double dx = ex - ox, dy = ey - oy;
      const double length = std::sqrt(dx * dx + dy * dy);
      const double ux = length > 1 ? dx / length : 0.7, uy = length > 1 ? dy / length : -0.7;
      text(ex + kLabelOffset * ux, ey + kLabelOffset * uy + 4, " stroke=\"none\"", kAxisName[k]);
      out.put("</g>\n");
    }
  }
};

void writeView(m3dSvgText& out, const Scene& s, const Placement& at, int v, double azimuth,
               double elevation) {
  Writer w = {out, at};
  out.put("<g class=\"view ");
  out.put(kViewName[v]);
  out.put("\">\n<rect");
  w.attribute("x", panelLeft(v));
  w.attribute("y", panelTop(v));
  w.attribute("width", kPanel);
  w.attribute("height", kPanel);
  out.put(" fill=\"none\" stroke=\"#ddd\"/>\n");
  const double tx = panelLeft(v) + 6, ty = panelTop(v) + 14;
  if (v == kViewOblique) {
    out.put("<text");
    w.attribute("x", tx);
    w.attribute("y", ty);
    out.put(" fill=\"#555\">oblique, azimuth ");
    out.number(azimuth, 2);
    out.put("&#176;, elevation ");
    out.number(elevation, 2);
    out.put("&#176;</text>\n");
  } else {
    static const char* const kTitles[kViewCount] = {nullptr, "top: x right, y up",
                                                    "front: x right, z up", "side: y right, z up"};
    w.text(tx, ty, " fill=\"#555\"", kTitles[v]);
  }

  // The world's axes, thin and grey, and their names.
  const Point origin = {{0, 0, 0}};
  out.put("<path class=\"world\" stroke=\"#b4b4b4\" d=\"");
  Point ends[3];
  for (int k = 0; k < 3; k++) {
    ends[k] = origin;
    ends[k].p[k] = kWorldLength;
    w.moveTo(origin);
    w.lineTo(ends[k]);
  }
  out.put("\"/>\n<g class=\"world-labels\" fill=\"#999\" text-anchor=\"middle\">\n");
  for (int k = 0; k < 3; k++) {
    const double dx = at.x(ends[k]) - at.x(origin), dy = at.y(ends[k]) - at.y(origin);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 1)
      w.text(at.x(ends[k]) + 8 * dx / length, at.y(ends[k]) + 8 * dy / length + 4, "",
             kAxisName[k]);
  }
  out.put("</g>\n");

  const float zero[3] = {0, 0, 0}, one[3] = {1, 1, 1};
  w.boxOf("class=\"cube-before\" fill=\"none\" stroke=\"#999\" stroke-dasharray=\"4 3\"", nullptr,
          zero, one);
  if (s.pointCount > 0) {
    w.pointSet("class=\"points-before\" stroke=\"#c0c0c0\"", s, nullptr);
    w.boxOf("class=\"box-before\" fill=\"none\" stroke=\"#c0c0c0\" stroke-dasharray=\"2 2\"",
            nullptr, s.lo, s.hi);
  }
  w.boxOf("class=\"cube-after\" fill=\"none\" stroke=\"#444\" stroke-width=\"1.25\"", &s.last, zero,
          one);
  if (s.pointCount > 0) {
    w.pointSet("class=\"points-after\" stroke=\"#9467bd\"", s, &s.last);
    w.boxOf("class=\"box-after\" fill=\"none\" stroke=\"#9467bd\"", &s.last, s.lo, s.hi);
  }

  if (s.count > 1) {
    // The poses' origins in order, from the world's.
    out.put("<path class=\"chain\" fill=\"none\" stroke=\"#888\" stroke-dasharray=\"1 3\" d=\"");
    w.moveTo(origin);
    for (size_t n = 0; n < s.count; n++) w.lineTo(fromFloats(s.poses[n][3]));
    out.put("\"/>\n");
  }
  for (size_t n = 0; n < s.count; n++) {
    const Matrix3D& pose = s.poses[n];
    char number[24];
    const int digits = std::snprintf(number, sizeof number, "%zu", n + 1);
    out.put("<g class=\"pose\" data-pose=\"");
    out.put(number, static_cast<size_t>(digits));
    out.put("\">\n");
    if (s.count > 1) {
      const Point o = fromFloats(pose[3]);
      w.text(at.x(o) - 8, at.y(o) - 5, " fill=\"#555\" text-anchor=\"middle\"", number);
    }
    out.put("<g text-anchor=\"middle\">\n");
    w.frame(pose);
    out.put("</g>\n</g>\n");
  }
  out.put("</g>\n");
}

}  // namespace

extern "C" void matrix3DDrawOptionsInit(matrix3DDrawOptions* options) {
  options->azimuthDegrees = 30;
  options->elevationDegrees = 20;
  options->points = nullptr;
  options->pointCount = 0;
}

extern "C" int matrix3DDrawSVGChecked(const Matrix3D* poses, size_t count,
                                      const matrix3DDrawOptions* options, char* svg, size_t size,
                                      size_t* length, char* message, size_t messageSize) {
  // The points' images, the projection and the numbers' digits all in the
  // default environment: the same bytes whatever the caller's.
  const m3dDefaultFpEnv environment;
  const m3dRefusal refusal = m3dInto(message, messageSize);
  if (length != nullptr) *length = 0;
  if (svg == nullptr && size > 0)
    return m3dRefuse(refusal, "the SVG buffer is null with a size of %zu", size);
  if (size > 0) svg[0] = '\0';
  matrix3DDrawOptions defaults;
  matrix3DDrawOptionsInit(&defaults);
  const matrix3DDrawOptions& o = options != nullptr ? *options : defaults;
  const float azimuth = static_cast<float>(o.azimuthDegrees);
  const float elevation = static_cast<float>(o.elevationDegrees);
  if (!std::isfinite(azimuth) || !std::isfinite(elevation))
    return m3dRefuse(refusal,
                     "the view's azimuth and elevation must be finite degrees (as floats)");
  if (count == 0) return m3dRefuse(refusal, "there is no pose to draw (count 0)");
  if (poses == nullptr)
    return m3dRefuse(refusal, "the poses are a null array with a count of %zu", count);

  Scene s = {};
  s.poses = poses;
  s.count = count;
  for (size_t n = 0; n < count; n++)
    if (!finitePose(poses[n]))
      return m3dRefuse(refusal, "pose %zu holds an infinite or NaN number", n + 1);
  std::memcpy(s.last, poses[count - 1], sizeof s.last);

  s.points = o.points;
  s.pointCount = o.pointCount;
  if (s.pointCount > 0) {
    if (s.points == nullptr)
      return m3dRefuse(refusal, "the points are a null array with a count of %zu", s.pointCount);
    if (s.pointCount > SIZE_MAX / (3 * sizeof(float)))
      return m3dRefuse(refusal, "%zu points do not fit in memory", s.pointCount);
    s.stride =
        s.pointCount / MATRIX3D_DRAW_MAX_POINTS + (s.pointCount % MATRIX3D_DRAW_MAX_POINTS != 0);
    for (int k = 0; k < 3; k++) s.lo[k] = s.hi[k] = s.points[k];
    for (size_t i = 0; i < s.pointCount; i++) {
      const float* v = s.points + 3 * i;
      if (!finite3(v)) return m3dRefuse(refusal, "point %zu is not finite", i + 1);
      for (int k = 0; k < 3; k++) {
        if (v[k] < s.lo[k]) s.lo[k] = v[k];
        if (v[k] > s.hi[k]) s.hi[k] = v[k];
      }
    }
    // Float sums grow with their terms, so every point's image lies within
    // the corners' images: finite when those are.
    for (int c = 0; c < 8; c++) {
      float corner[3], image[3];
      boxCorner(s.lo, s.hi, c, corner);
      mapPoint(s.last, corner, image);
      if (!finite3(image))
        return m3dRefuse(refusal,
                         "the points' image under the last pose is not finite (a corner of their "
                         "bounding box overflows)");
    }
  }
  m3dViewsMake(azimuth, elevation, s.views);

  Placement placements[kViewCount];
  placeViews(s, placements);

  // The caption's width, counted before it is written.
  size_t widest = 0;
  for (size_t n = 0; n < count; n++) {
    m3dSvgText counter = {nullptr, 0, 0};
    const size_t prefix = count > 1 ? std::snprintf(nullptr, 0, "pose %zu: ", n + 1) : 0;
    const size_t chars = prefix + m3dCaptionAppend(counter, poses[n]);
    if (chars > widest) widest = chars;
  }
  const double grid = 2 * kPanel + 3 * kGap;
  const double width =
      std::ceil(std::fmax(grid, 2 * kGap + kCharWidth * static_cast<double>(widest)));
  const double height = grid + kCaptionLine * static_cast<double>(count) + kGap;

  m3dSvgText out = {svg, size, 0};
  out.put("<svg xmlns=\"http://www.w3.org/2000/svg\"");
  Writer top = {out, placements[0]};
  top.attribute("width", width);
  top.attribute("height", height);
  out.put(" viewBox=\"0 0 ");
  out.pair(width, height, ' ');
  out.put("\" font-family=\"sans-serif\" font-size=\"11\">\n<rect");
  top.attribute("width", width);
  top.attribute("height", height);
  out.put(" fill=\"#fff\"/>\n");
  for (int v = 0; v < kViewCount; v++) writeView(out, s, placements[v], v, azimuth, elevation);

  out.put("<g class=\"caption\" fill=\"#222\">\n");
  for (size_t n = 0; n < count; n++) {
    out.put("<text");
    top.attribute("x", kGap);
    top.attribute("y", grid + 12 + kCaptionLine * static_cast<double>(n));
    out.put(">");
    if (count > 1) {
      char prefix[32];
      const int chars = std::snprintf(prefix, sizeof prefix, "pose %zu: ", n + 1);
      out.put(prefix, static_cast<size_t>(chars));
    }
    m3dCaptionAppend(out, poses[n]);
    out.put("</text>\n");
  }
  out.put("</g>\n</svg>\n");
  out.finish();
  if (length != nullptr) *length = out.length;
  return 0;
}
