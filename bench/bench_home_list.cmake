# The development layouts of the present list come from the content library.
target_link_libraries(bench_home_list PRIVATE qv_content)
