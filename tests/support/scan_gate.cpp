// A stand-in plugin file for the end-to-end tests: GStreamer's plugin scan of a new account
// opens it and is held here until the file named by SLIDESHOW_TEST_SCAN_GATE exists, so a
// test decides when the scan ends. It leaves "<gate>.reached" once the scan has come here.
// The wait ends too when the process that started the scan is gone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void HoldTheScan() {
  const char* gate = std::getenv("SLIDESHOW_TEST_SCAN_GATE");
  if (!gate || !*gate) return;
  const std::string reached = std::string(gate) + ".reached";
  const int fd = ::open(reached.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  const pid_t parent = ::getppid();
  struct stat st {};
  while (::stat(gate, &st) != 0 && ::getppid() == parent) ::usleep(20000);
}

}  // namespace
