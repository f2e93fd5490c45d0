#include "platform/log.h"

int main() {
  gw::Log::setEcho(true);
  gw::Log::info("groundworks");
  return 0;
}
