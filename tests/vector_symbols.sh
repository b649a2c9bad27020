#!/usr/bin/env bash
# Checks that the objects of the vector kernels (*_avx2, *_avx512) give other objects
# no function built for the wider instruction set but their own entry points (names
# ending in Avx2 or Avx512): an inline function of a header kept out of line there,
# compiled with AVX, could replace the plain one at link time and fault on a CPU
# without it. A function counts as built for AVX when it holds a VEX or EVEX
# instruction (a mnemonic starting with v) or a ymm or zmm register.
# Usage: vector_symbols.sh OBJECT...
set -euo pipefail
status=0
checked=0
for object in "$@"; do
  case "$object" in *_avx2.cpp.o | *_avx512.cpp.o) ;; *) continue ;; esac
  checked=$((checked + 1))
  # Code only: global (T), weak (W) and indirect (i) functions.
  while read -r _ kind symbol; do
    case "$kind" in [TWi]) ;; *) continue ;; esac
    name=$(c++filt "$symbol")
    case "$name" in *Avx2\(* | *Avx512\(*) continue ;; esac
    if objdump -d --no-show-raw-insn --disassemble="$symbol" "$object" |
      grep -E $'^ +[0-9a-f]+:\t(v[a-z0-9]+|.*%[yz]mm)' >/dev/null; then  # not -q: pipefail
      echo "$object: $name is built with AVX and visible to other objects" >&2
      status=1
    fi
  done < <(nm --defined-only "$object")
done
[ "$checked" -gt 0 ] || { echo "no vector kernel objects given" >&2; exit 1; }
exit $status
