# LZ4 is the peer the atlas block unpacker is measured against.
target_link_libraries(bench_atlas_unpack PRIVATE lz4)
