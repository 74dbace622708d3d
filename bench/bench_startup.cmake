# The start-up benchmark boots the game against the development server with the development content.
target_link_libraries(bench_startup PRIVATE qv_content qv_devserver)
target_compile_definitions(bench_startup PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
