# The checked build's runtime options, sourced by scripts/test.sh and scripts/stress-tests.sh.
# Leaks count; those allocated inside the system libraries are listed in scripts/lsan.supp.
# The libraries have no frame pointers, so only the slow unwinder finds their frames in an
# allocation's stack; eight frames are enough to reach them and keep the suite quick.
# clang 14's tracking of dynamic thread-local storage records a bogus range on this glibc
# once GStreamer's plugins are loaded, and the leak check at exit then crashes in most
# runs of the sound tests: it stays off; leaks are still found from every other root.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=8:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
