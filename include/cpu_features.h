// Which vector instruction sets this processor runs, asked once per process. Every
// vector path, in the operator and in the host, picks its kernel from this one
// answer; it is header-only so that the operator needs no host library for it.
#pragma once

struct CpuFeatures {
  bool avx2 = false;
  bool avx512 = false;    // F, VL and DQ together: what the 512-bit kernels use
  bool avx512bw = false;  // F and BW: 512-bit vectors of bytes and 16-bit lanes
};

inline const CpuFeatures& cpuFeatures() {
  static const CpuFeatures features = [] {
    CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    f.avx2 = __builtin_cpu_supports("avx2");
    f.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512dq");
    f.avx512bw = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    return f;
  }();
  return features;
}
