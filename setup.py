"""pip install . : the Python package matrix3d, built by the project's CMake.

The extension is the CMake target matrix3d_python (python/CMakeLists.txt),
configured with MATRIX3D_BUILD_PYTHON=ON for the Python that runs pip, so
that there is one build description. Debian's build tools are used as they
are: `pip install --no-build-isolation .` in a venv made with
`python3 -m venv --system-site-packages` (see python/README.md).
CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs; CMAKE_ARGS adds
configure options.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent
(SOURCE / "build-pip").mkdir(exist_ok=True)


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(Matrix3D\s+VERSION\s+([0-9.]+)", text).group(1)


def usable_cpus():
    # The CPUs this process may run on (a container's or taskset's share),
    # not all the machine has.
    if hasattr(os, "sched_getaffinity"):
        return max(1, len(os.sched_getaffinity(0)))
    return os.cpu_count() or 1


class CMakeExtension(Extension):
    def __init__(self, name, target):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DMATRIX3D_BUILD_PYTHON=ON",
            "-DMATRIX3D_BUILD_TESTS=OFF",
            "-DMATRIX3D_BUILD_TOOL=OFF",
            "-DMATRIX3D_BUILD_EXAMPLES=OFF",
            "-DMATRIX3D_BUILD_BENCHMARKS=OFF",
            "-DMATRIX3D_INSTALL=OFF",
            "-DPython3_EXECUTABLE=" + sys.executable,
        ] + shlex.split(os.environ.get("CMAKE_ARGS", ""))
        subprocess.run(configure, check=True)
        compile_ = ["cmake", "--build", str(build), "--target", ext.target]
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            compile_ += ["--parallel", str(usable_cpus())]
        subprocess.run(compile_, check=True)
        built = sorted((build / "python" / "matrix3d").glob("_matrix3d.*"))
        built = [p for p in built if p.suffix in (".so", ".pyd")]
        if len(built) != 1:
            raise RuntimeError("CMake built no single extension module: %s" % built)
        destination = Path(self.get_ext_fullpath(ext.name))
        destination.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], destination)


setup(
    name="matrix3d",
    version=project_version(),
    description="Exact single-precision 3-D affine transforms: the same bits as the C library",
    long_description=(SOURCE / "python" / "README.md").read_text(encoding="utf-8"),
    long_description_content_type="text/markdown",
    license="MIT",
    python_requires=">=3.8",
    packages=["matrix3d"],
    package_dir={"": "python"},
    package_data={"matrix3d": ["py.typed", "*.pyi"]},
    ext_modules=[CMakeExtension("matrix3d._matrix3d", "matrix3d_python")],
    cmdclass={"build_ext": CMakeBuild},
    install_requires=["numpy"],
    extras_require={"dask": ["dask[array]", "distributed"]},
    # Not the CMake build folder (build/) of the README's commands.
    options={"build": {"build_base": "build-pip"}, "egg_info": {"egg_base": "build-pip"}},
    zip_safe=False,
)
