target_link_libraries(bench_window PRIVATE vesmer_ui vesmer_unit2 vesmer_background JPEG::JPEG Qt6::Widgets)
target_compile_definitions(bench_window PRIVATE VESMER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
