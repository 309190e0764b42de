// node examples/node.mjs: a pose applied to points, in node.
import { ready, Transform, applyPoints } from "matrix3d";

await ready;
const turn = Transform.fromRotationMatrix([0, -1, 0, 1, 0, 0, 0, 0, 1]); // quarter turn about z
const pose = Transform.translation(1, 2, 3).multiply(turn); // turn first, then move
console.log(applyPoints(pose, new Float32Array([1, 0, 0, 0, 1, 0]))); // 1 3 3, 0 2 3
console.log(pose.toText());
