# The Windows build of the tests: the helpers and test files that need POSIX-only
# things are left out, each with its reason; the Windows helpers stand in for the rest.
# Included by tests/CMakeLists.txt when the build is for Windows.
set(dfkit_posix_only_helpers
  run_program.cpp     # fork/exec, rlimits; support/windows_run_program.cpp stands in
  in_child.cpp        # fork: a child process that runs a piece of the test itself
  pty_session.cpp     # pseudo-terminals
  unnamed_files.cpp   # seccomp; Windows never makes unnamed files
)
set(dfkit_posix_only_tests
  console_test.cpp        # libedit, home directories of other users, a pty
  file_info_test.cpp      # symbolic and hard links, FIFOs, POSIX modes
  replace_file_test.cpp   # devices, FIFOs and symbolic links as targets, POSIX modes
  disk_faults_test.cpp    # a full tmpfs mounted for the test, file-size rlimits
  dorven_test.cpp         # a pty for the key waits
  goblist_test.cpp        # POSIX modes, a read-only directory, fds
  gobpack_test.cpp        # FIFOs as inputs and archives
  gorvex_test.cpp         # POSIX modes
  interrupt_test.cpp      # signals and a pty
  kestrum_test.cpp        # a pty for the dialogue
  kill_safety_test.cpp    # SIGTERM and SIGKILL at random points of gobpack's run
  quilp_window_test.cpp   # fork, signals
  sys2file_test.cpp       # runs code in a forked child
  tarnwick_test.cpp       # a pty for the dialogue
  video_test.cpp          # runs code in a forked child
  waxdump_test.cpp        # termios and a pty
  window_test.cpp         # fork, rlimits; the window under Wine is tools/windows/window_check.sh
)
foreach(f ${dfkit_posix_only_helpers})
  list(REMOVE_ITEM helper_sources ${CMAKE_CURRENT_SOURCE_DIR}/support/${f})
endforeach()
foreach(f ${dfkit_posix_only_tests})
  list(REMOVE_ITEM test_sources ${CMAKE_CURRENT_SOURCE_DIR}/${f})
endforeach()

# Single tests of the files above that need a POSIX-only thing; tools/windows/run_tests.sh
# runs every test but these (the list goes to tests/windows_excluded_tests.txt).
set(dfkit_posix_only_cases
  Levpng.AFailedWriteLeavesNoPicture  # a file-size rlimit
  Quilp.WithoutADisplaySaysSo         # DISPLAY and WAYLAND_DISPLAY; Windows has its desktop
)
string(JOIN ":" dfkit_excluded_filter ${dfkit_posix_only_cases})
file(WRITE ${CMAKE_BINARY_DIR}/tests/windows_excluded_tests.txt "${dfkit_excluded_filter}\n")
