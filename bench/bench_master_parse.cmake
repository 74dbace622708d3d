# The master-data benchmark makes its input with the development content writer.
target_link_libraries(bench_master_parse PRIVATE qv_content)
target_link_libraries(bench_master_parse PRIVATE PkgConfig::ZLIB)
