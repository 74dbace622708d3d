# The home benchmark takes its tile animation and atlas from the development content.
target_link_libraries(bench_home PRIVATE qv_content)
