// The library's refusals (a malformed matrix file or 4x4 text, a zero or
// non-finite axis or quaternion, an unknown Euler sequence, a block
// orthonormalize or inverse cannot take), with the message the C library
// prints.
export class Matrix3DError extends Error {
  constructor(message) {
    super(message);
    this.name = "Matrix3DError";
  }
}
