# Included after project() in the Windows cross-build: static libraries only.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
