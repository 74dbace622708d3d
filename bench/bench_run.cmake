# The run benchmark builds its asset pack from the development content and serves it on loopback.
target_link_libraries(bench_run PRIVATE qv_content PkgConfig::HTTPLIB)
