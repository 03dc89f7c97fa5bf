# The anchor is zlib's own one-call compressor.
target_link_libraries(${name} PRIVATE ZLIB::ZLIB)
