# libmcrypt is the peer the cipher benchmark measures against.
target_link_libraries(bench_cipher PRIVATE mcrypt)
