"""The C library's functions through ctypes (the extension module exports
them: it links the static library), with their argument types."""

import ctypes

Matrix = ctypes.c_float * 16
FloatPointer = ctypes.POINTER(ctypes.c_float)
DoublePointer = ctypes.POINTER(ctypes.c_double)

SIGNATURES = {
    "matrix3DMultiply": [Matrix, Matrix],
    "matrix3DInverse": [Matrix],
    "matrix3DInit": [Matrix],
    "matrix3DTranslationSet": [Matrix, ctypes.c_float, ctypes.c_float, ctypes.c_float, ctypes.c_long],
    "matrix3DRotationSet": [Matrix] + [ctypes.c_float] * 4 + [ctypes.c_long],
    "matrix3DRotationSetRadians": [Matrix] + [ctypes.c_float] * 4 + [ctypes.c_long],
    "matrix3DQuaternionSet": [Matrix] + [ctypes.c_float] * 4 + [ctypes.c_long],
    "matrix3DQuaternionGet": [Matrix, ctypes.c_float * 4],
    "matrix3DEulerSet": [Matrix, ctypes.c_char_p] + [ctypes.c_float] * 3 + [ctypes.c_long],
    "matrix3DEulerGet": [Matrix, ctypes.c_char_p, ctypes.c_float * 3],
    "matrix3DRotationVectorSet": [Matrix] + [ctypes.c_float] * 3 + [ctypes.c_long],
    "matrix3DRotationVectorSetDegrees": [Matrix] + [ctypes.c_float] * 3 + [ctypes.c_long],
    "matrix3DInterpolate": [Matrix, Matrix, Matrix, ctypes.c_float],
    "matrix3DOrthonormalize": [Matrix],
    "matrix3DMultiplyPoints": [Matrix, FloatPointer, FloatPointer, ctypes.c_size_t],
    "matrix3DMultiplyDirections": [Matrix, FloatPointer, FloatPointer, ctypes.c_size_t],
    "matrix3DMultiplyVectors": [Matrix, FloatPointer, FloatPointer, ctypes.c_size_t],
    "matrix3DMultiplyMany": [FloatPointer, FloatPointer, FloatPointer, ctypes.c_size_t],
    "matrix3DMultiplyEach": [FloatPointer, Matrix, FloatPointer, ctypes.c_size_t],
}


class DrawOptions(ctypes.Structure):
    """matrix3DDrawOptions (Matrix3DDraw.h)."""
    _fields_ = [("azimuthDegrees", ctypes.c_double), ("elevationDegrees", ctypes.c_double),
                ("points", FloatPointer), ("pointCount", ctypes.c_size_t)]


# The checked forms: 0, or 1 with the library's line in the message buffer
# (the last two arguments).
Message = [ctypes.c_char_p, ctypes.c_size_t]
CHECKED = {
    "matrix3DRotationSetChecked": [Matrix] + [ctypes.c_float] * 4 + [ctypes.c_long] + Message,
    "matrix3DRotationSetRadiansChecked": [Matrix] + [ctypes.c_float] * 4 + [ctypes.c_long] + Message,
    "matrix3DQuaternionSetChecked": [Matrix] + [ctypes.c_float] * 4 + [ctypes.c_long] + Message,
    "matrix3DEulerSetChecked": [Matrix, ctypes.c_char_p] + [ctypes.c_float] * 3 + [ctypes.c_long] + Message,
    "matrix3DEulerGetChecked": [Matrix, ctypes.c_char_p, ctypes.c_float * 3] + Message,
    "matrix3DEulerGetLockChecked": [Matrix, ctypes.c_char_p, ctypes.c_float * 3,
                                    ctypes.POINTER(ctypes.c_int)] + Message,
    "matrix3DRotationVectorSetChecked": [Matrix] + [ctypes.c_float] * 3 + [ctypes.c_long] + Message,
    "matrix3DRotationVectorSetDegreesChecked": [Matrix] + [ctypes.c_float] * 3 + [ctypes.c_long] + Message,
    "matrix3DInterpolateChecked": [Matrix, Matrix, Matrix, ctypes.c_float] + Message,
    "matrix3DOrthonormalizeChecked": [Matrix] + Message,
    "matrix3DInverseTransformChecked": [Matrix] + Message,
    "matrix3DMultiplyPointsFromOriginChecked": [Matrix, ctypes.c_double * 3, DoublePointer, DoublePointer,
                                                ctypes.c_size_t] + Message,
    "matrix3DPointsOriginChecked": [DoublePointer, ctypes.c_size_t, ctypes.c_double * 3] + Message,
    "matrix3DMultiplyNormalsChecked": [Matrix, FloatPointer, FloatPointer, ctypes.c_size_t] + Message,
    "matrix3DDescribeChecked": [Matrix, ctypes.POINTER(ctypes.c_char_p), ctypes.c_size_t, ctypes.c_char_p,
                                ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)] + Message,
    "matrix3DDrawSVGChecked": [ctypes.POINTER(Matrix), ctypes.c_size_t, ctypes.POINTER(DrawOptions),
                               ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)] + Message,
}


def load(path):
    library = ctypes.CDLL(path)
    for name, arguments in SIGNATURES.items():
        getattr(library, name).argtypes = arguments
        getattr(library, name).restype = None
    for name, arguments in CHECKED.items():
        getattr(library, name).argtypes = arguments
        getattr(library, name).restype = ctypes.c_int
    library.matrix3DDrawOptionsInit.argtypes = [ctypes.POINTER(DrawOptions)]
    library.matrix3DDrawOptionsInit.restype = None
    library.matrix3DGimbalLockWarning.argtypes = []
    library.matrix3DGimbalLockWarning.restype = ctypes.c_char_p
    return library
