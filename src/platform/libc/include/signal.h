// The firmware has no signals. The types are here for the C and C++ headers that name them;
// sigprocmask is declared for liblzma's single-threaded helpers, which never call it.
#pragma once
typedef int sig_atomic_t;
typedef unsigned long long sigset_t;
int sigprocmask(int how, const sigset_t* set, sigset_t* old);
