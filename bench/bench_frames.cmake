# The frame benchmark runs the game against the development server over the build's package and
# development content.
target_link_libraries(bench_frames PRIVATE qv_content qv_devserver)
add_dependencies(bench_frames package_resources)
target_compile_definitions(bench_frames PRIVATE QV_DEVCONTENT_DIR="${CMAKE_BINARY_DIR}/devcontent"
                                                QV_BUILD_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
