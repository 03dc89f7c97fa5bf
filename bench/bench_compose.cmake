# QPainter is the anchor this benchmark measures against.
find_package(Qt6 REQUIRED COMPONENTS Gui)
target_link_libraries(${name} PRIVATE Qt6::Gui)
