# The encoder it times, and libpng to read the frames it is given.
find_package(PNG REQUIRED)
target_link_libraries(${name} PRIVATE vesmer_export PNG::PNG)
