#include "support/unnamed_files.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace testing_support {

void RefuseUnnamedFiles() {
  // The flags argument of each call that opens by name; the low 32 bits hold the flags
  // (the supported hosts are little-endian).
  constexpr unsigned kUnnamed = O_TMPFILE & ~O_DIRECTORY;
  auto flagsAt = [](int arg) {
    return static_cast<unsigned>(offsetof(struct seccomp_data, args) + arg * sizeof(__u64));
  };
  auto refuseWhenUnnamed = [&](int call, int flagsArg) {
    return std::vector<sock_filter>{
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flagsAt(flagsArg)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        // The call number again for the next test.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
    };
  };
  std::vector<sock_filter> program = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr))};
  for (const auto& test : {refuseWhenUnnamed(SYS_openat, 2)
#ifdef SYS_open
                               ,
                           refuseWhenUnnamed(SYS_open, 1)
#endif
       })
    program.insert(program.end(), test.begin(), test.end());
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
    std::abort();
}

}  // namespace testing_support
