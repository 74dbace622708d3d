# The title benchmark draws the title layout of the development content.
target_link_libraries(bench_title PRIVATE qv_content)
