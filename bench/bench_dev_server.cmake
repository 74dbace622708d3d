# The development server is the measured code; cpp-httplib is both its base and the peer.
target_link_libraries(bench_dev_server PRIVATE qv_devserver PkgConfig::HTTPLIB)
