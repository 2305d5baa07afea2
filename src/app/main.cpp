// vavodor: Tarvelin Ombrel 3D, the walkthrough of the world in VAVODOR.REZ.
#include <cstdio>
#include <string>

#include "app/app_options.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  std::string message;
  const std::optional<vavodor::AppOptions> options =
      vavodor::ParseAppOptions(argc, argv, exitCode, message);
  if (!options) {
    std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
    return exitCode;
  }
  return vavodor::RunApplication(*options);
}
