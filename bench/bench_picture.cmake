# libjpeg-turbo's plain decode is the anchor this benchmark measures against.
target_link_libraries(${name} PRIVATE vesmer_background JPEG::JPEG)
