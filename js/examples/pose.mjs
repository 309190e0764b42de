// The pose page: the text of the box read by the package's readers, the
// picture drawn by the library (Transform.toSVG), the oblique view turned
// by dragging it. Nothing is parsed or drawn here.
import { Matrix3DError, Transform, defaultView, ready } from "../dist/matrix3d.mjs";

const box = document.getElementById("matrix");
const picture = document.getElementById("picture");
const error = document.getElementById("error");
const shown = document.getElementById("view");

await ready;
const view = defaultView();
let pose = null;

// The pose of the text: a matrix file, else a 4x4; when neither reader
// takes it, each one's line.
function read(text) {
  try {
    return Transform.fromText(text);
  } catch (asFile) {
    if (!(asFile instanceof Matrix3DError)) throw asFile;
    try {
      return Transform.fromHomogeneousText(text);
    } catch (asRows) {
      if (!(asRows instanceof Matrix3DError)) throw asRows;
      throw new Matrix3DError(`As a matrix file: ${asFile.message}\nAs a 4x4 matrix: ${asRows.message}`);
    }
  }
}

function draw() {
  shown.textContent = `azimuth ${view.azimuth}°, elevation ${view.elevation}°`;
  if (pose === null) return;
  try {
    picture.innerHTML = pose.toSVG({ azimuth: view.azimuth, elevation: view.elevation });
    error.textContent = "";
  } catch (e) {
    error.textContent = e.message;
  }
}

function pasted() {
  try {
    pose = read(box.value);
    error.textContent = "";
  } catch (e) {
    // The last good picture stays, under the line saying what is wrong.
    error.textContent = e.message;
    return;
  }
  draw();
}

// Half a degree a pixel: across, about z; up and down, the elevation, kept
// between straight below and straight above.
let drag = null;
let pending = false;
picture.addEventListener("pointerdown", (event) => {
  drag = { x: event.clientX, y: event.clientY, azimuth: view.azimuth, elevation: view.elevation };
  picture.setPointerCapture(event.pointerId);
  picture.classList.add("turning");
});
picture.addEventListener("pointermove", (event) => {
  if (drag === null) return;
  view.azimuth = (((drag.azimuth - Math.round((event.clientX - drag.x) / 2)) % 360) + 360) % 360;
  view.elevation = Math.max(-90, Math.min(90, drag.elevation + Math.round((event.clientY - drag.y) / 2)));
  if (!pending) {
    pending = true;
    requestAnimationFrame(() => { pending = false; draw(); });
  }
});
const release = () => { drag = null; picture.classList.remove("turning"); draw(); };
picture.addEventListener("pointerup", release);
picture.addEventListener("pointercancel", release);

box.addEventListener("input", pasted);
pasted();
