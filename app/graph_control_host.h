// The program's graph control on its own, on the headless display: the built-in static class in
// its white-rectangle style, no border, where the main window's layout puts it in a bare host of
// the main window's size. For the tests and benchmarks that draw into the control as the program
// does, without the rest of the program.
#pragma once

#include "app/main_layout.h"
#include "app/main_window.h"
#include "platform/api/platform.h"
#include "platform/controls/startup.h"

namespace app {

class GraphControlHost {
 public:
  GraphControlHost() {
    platform::StartHeadless(1024, 768);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "GraphControlHost";
    RegisterClass(&wc);
    host_ = CreateWindow("GraphControlHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, layout::kWindowWidth,
                         layout::kWindowHeight, 0, 0, 0, nullptr);
    graph_ = CreateWindow(
        "static", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, static_cast<std::int16_t>(layout::kGraph.left),
        static_cast<std::int16_t>(layout::kGraph.top), static_cast<std::int16_t>(layout::kGraph.Width()),
        static_cast<std::int16_t>(layout::kGraph.Height()), host_, IDC_GRAPH, 0, nullptr);
  }
  ~GraphControlHost() { platform::StopPlatform(); }
  GraphControlHost(const GraphControlHost&) = delete;
  GraphControlHost& operator=(const GraphControlHost&) = delete;

  HWND Graph() const { return graph_; }

 private:
  HWND host_ = 0;
  HWND graph_ = 0;
};

}  // namespace app
