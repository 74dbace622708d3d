# The master-data benchmark makes its input with the development content writer; its peer inflates with
# libdeflate and parses with simdjson.
target_link_libraries(bench_master_parse PRIVATE qv_content PkgConfig::DEFLATE)
