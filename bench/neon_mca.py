#!/usr/bin/env python3
"""Static cost of the aarch64 kernels next to cglm's NEON ones, where no
timings can be taken: both compiled by the same cross compiler, then
llvm-mca for one processor (Neoverse N1 unless --mcpu says otherwise;
LLVM 14 knows apple-m1 too). Needs clang (or aarch64-linux-gnu-g++),
llvm-mca and libcglm-dev.

  bench/neon_mca.py [--mcpu=CPU] [clang|gcc ...]

Per kernel: instructions, arithmetic instructions (fmul, fadd, fmla, ...),
cycles per call in a long run of calls (throughput) and for one call alone
(latency). Of the vector transform only the instructions on vector
registers count: the size check, the call frame and the float-vector
module's temporary are left out. The point arrays (matrix3DMultiplyPoints'
NEON kernel, four points a turn, against a loop of cglm's glm_mat4_mulv3,
one point a turn) count the body of the inner loop, and give their figures
per point.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src/Objects/General")
EXACT = ["-fno-fast-math", "-fno-associative-math", "-fno-reciprocal-math",
         "-fno-finite-math-only", "-fsigned-zeros", "-ffp-contract=off"]
COMPILERS = {
    "clang": (["clang++", "--target=aarch64-linux-gnu"], ["clang", "--target=aarch64-linux-gnu"], []),
    "gcc": (["aarch64-linux-gnu-g++"], ["aarch64-linux-gnu-gcc"], ["-fno-unsafe-math-optimizations"]),
}
# (name, our source, our function, cglm's function, vector registers only)
KERNELS = [("product", "matrix3DMultiply.cpp", "matrix3DMultiply", "cglmProduct", False),
           ("vector transform", "matrix3DMultiplyVector.cpp", "matrix3DMultiplyVector",
            "cglmVector", True),
           ("inverse", "matrix3DUtil.cpp", "matrix3DInverse", "cglmInverse", False)]
# (name, our source, our function, points a turn, cglm's function, points a turn)
LOOPS = [("points", "arrays/multiply.cpp", "matrix3DMultiplyPoints", 4, "cglmPoints", 1)]
VECTOR_REGISTER = re.compile(r"\b[vqds]\d+\b")
ARITHMETIC = re.compile(r"^(fmul|fadd|fsub|fmla|fmls|fmadd|fmsub|fnmadd|fnmsub|fneg|fnmul)\b")


def assemble(command, source, out):
    subprocess.run(command + ["-O3", "-S", "-o", out, source], check=True)
    return open(out).read().splitlines()


def body(lines, function, vector_only):
    """Instructions of `function` up to its first ret (or call, unless only
    the vector instructions count)."""
    start = [line.split("//")[0].strip() for line in lines].index(function + ":")
    code = []
    for line in lines[start + 1:]:
        text = line.split("//")[0].strip()
        if not text or text.startswith(".") or text.endswith(":") or text.startswith("#"):
            continue
        if text.split()[0] == "bl":
            if vector_only:
                continue
            break
        if text == "ret":
            break
        if not vector_only or VECTOR_REGISTER.search(text):
            code.append(text)
    return code


def loop_body(lines, function):
    """The instructions of the innermost loop of `function` with the most
    floating-point products: from a label to the branch back to it."""
    text = [line.split("//")[0].strip() for line in lines]
    start = text.index(function + ":")
    end = next(i for i in range(start + 1, len(text)) if text[i] == "ret" or
               (text[i].startswith(".size") and function in text[i]))
    best = []
    for i in range(start + 1, end):
        if not text[i].endswith(":"):
            continue
        label = text[i][:-1]
        for j in range(i + 1, end):
            words = text[j].replace(",", " ").split()
            if words and words[0].startswith(("b", "cb", "tb")) and words[-1] == label:
                code = [t for t in text[i + 1:j + 1]
                        if t and not t.startswith(".") and not t.endswith(":")]
                if sum(1 for c in code if c.startswith("fmul")) > sum(
                        1 for c in best if c.startswith("fmul")):
                    best = code
                break
    return best


def cycles(code, iterations, mcpu):
    with tempfile.NamedTemporaryFile("w", suffix=".s", delete=False) as f:
        f.write("\n".join(code) + "\n")
    out = subprocess.run(["llvm-mca", "-mtriple=aarch64", "-mcpu=" + mcpu,
                          "-iterations=%d" % iterations, f.name],
                         check=True, capture_output=True, text=True).stdout
    os.unlink(f.name)
    return (int(re.search(r"Total Cycles:\s+(\d+)", out).group(1)) / iterations,
            float(re.search(r"Block RThroughput:\s+(\S+)", out).group(1)))


def measure(code, mcpu):
    run, block = cycles(code, 1000, mcpu)
    return (len(code), sum(1 for c in code if ARITHMETIC.match(c)), block, run,
            cycles(code, 1, mcpu)[0])


def main():
    args = sys.argv[1:]
    mcpu = "neoverse-n1"
    if args and args[0].startswith("--mcpu="):
        mcpu = args.pop(0).split("=", 1)[1]
    names = args or ["clang", "gcc"]
    work = tempfile.mkdtemp()
    version = open(os.path.join(SRC, "Matrix3D/inc/Matrix3DVersion.h.in")).read()
    with open(os.path.join(work, "Matrix3DVersion.h"), "w") as f:
        f.write(re.sub(r"@PROJECT_VERSION[A-Z_]*@", "0", version))
    for name in names:
        cxx, cc, extra = COMPILERS[name]
        cxx, cc = cxx + ["-mcpu=" + mcpu], cc + ["-mcpu=" + mcpu]
        includes = ["-I" + os.path.join(SRC, d) for d in
                    ("Matrix3D/inc", "Matrix3D/src", "Array/inc", "FloatVector/inc")]
        includes.append("-I" + work)  # the version header the build would write
        cglm = assemble(cc, os.path.join(ROOT, "bench/cglm_neon_kernels.c"),
                        os.path.join(work, "cglm.s"))
        print("%s (%s), llvm-mca -mcpu=%s" % (name, " ".join(cxx), mcpu))
        print("%-17s %-8s %6s %6s %9s %10s %9s" % ("kernel", "", "instr", "arith", "block",
                                                    "cycles/run", "one call"))
        for kernel, source, ours, theirs, vector_only in KERNELS:
            mine = assemble(cxx + ["-std=c++17", "-fno-exceptions", "-fno-rtti"] + EXACT + extra
                            + includes, os.path.join(SRC, "Matrix3D/src", source),
                            os.path.join(work, "ours.s"))
            a = measure(body(mine, ours, vector_only), mcpu)
            b = measure(body(cglm, theirs, vector_only), mcpu)
            for who, m in (("Matrix3D", a), ("cglm", b)):
                print("%-17s %-8s %6d %6d %9.2f %10.2f %9.0f" % (kernel, who, *m))
            print("%-17s %-8s %6s %6s %8.2fx %9.2fx %8.2fx" % ("", "ratio", "", "", a[2] / b[2],
                                                              a[3] / b[3], a[4] / b[4]))
        for kernel, source, ours, per_ours, theirs, per_theirs in LOOPS:
            mine = assemble(cxx + ["-std=c++17", "-fno-exceptions", "-fno-rtti"] + EXACT + extra
                            + includes, os.path.join(SRC, "Matrix3D/src", source),
                            os.path.join(work, "ours.s"))
            a = measure(loop_body(mine, ours), mcpu)
            b = measure(loop_body(cglm, theirs), mcpu)
            print("%-17s %-8s %6s %6s %9s %10s  (a turn of the loop; per point below)" %
                  (kernel, "", "instr", "arith", "block", "cycles/run"))
            for who, m, per in (("Matrix3D", a, per_ours), ("cglm", b, per_theirs)):
                print("%-17s %-8s %6d %6d %9.2f %10.2f  %d point(s): %.2f / %.2f a point" %
                      (kernel, who, m[0], m[1], m[2], m[3], per, m[2] / per, m[3] / per))
            print("%-17s %-8s %6s %6s %8.2fx %9.2fx  per point" % (
                "", "ratio", "", "", (a[2] / per_ours) / (b[2] / per_theirs),
                (a[3] / per_ours) / (b[3] / per_theirs)))
        print()


if __name__ == "__main__":
    main()
