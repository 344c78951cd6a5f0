/*
 * Keeps one process-wide list of label requests: Label appends in call order, Labels exposes the
 * list by reference, and BeginFrame empties it.
 */
#include "platform/render/ImmediateGui.h"

namespace Velmora::Platform::ImmediateGui {

namespace {
std::vector<LabelCall>& Calls() {
  static std::vector<LabelCall> calls;
  return calls;
}
}  // namespace

void Label(const Rect& rect, std::string text, int fontSize, const Color& color) {
  Calls().push_back({rect, std::move(text), fontSize, color});
}

const std::vector<LabelCall>& Labels() { return Calls(); }

void BeginFrame() { Calls().clear(); }

}  // namespace Velmora::Platform::ImmediateGui
