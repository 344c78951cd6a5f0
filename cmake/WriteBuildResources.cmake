# Writes the build's text resources into a source file the game links: the version and
# "build:" + the commit count (or "build:0" outside a git checkout). Run at every build;
# the file is only touched when its text changes, so an unchanged build compiles nothing.
# Needs -DSOURCE_DIR, -DOUT and -DVERSION.
execute_process(COMMAND git rev-list --count HEAD
                WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE count RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed OR NOT count MATCHES "^[0-9]+$")
  set(count 0)
endif()
set(text "// Written by cmake/WriteBuildResources.cmake at build time; not kept in git.
#include \"debug/BuildResources.h\"

namespace Velmora::BuildResources {

std::string_view AppVersion() { return \"${VERSION}\"; }

std::optional<std::string> ReadText(std::string_view name) {
  if (name == \"build_number\") return std::string(\"build:${count}\");
  return std::nullopt;
}

}  // namespace Velmora::BuildResources
")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
