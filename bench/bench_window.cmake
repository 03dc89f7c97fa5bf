target_link_libraries(bench_window PRIVATE vesmer_ui vesmer_unit2 Qt6::Widgets)
