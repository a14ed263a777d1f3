// The text model behind the "edit" class: one line, a caret, the other end of a selection, and
// one level of undo. Knows nothing of windows or fonts: the control says what fits its box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::controls {

class LineEdit {
 public:
  // Consecutive edits of one kind, each starting where the last one left the text, undo together.
  enum class Run : std::uint8_t { None, Typing, Deleting };
  using Fits = std::function<bool(const std::string& text)>;

  static constexpr std::size_t kMaxText = 30000;

  const std::string& Text() const { return text_; }
  std::size_t Caret() const { return caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::size_t SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  std::string Selected() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

  // New text, caret at its start, nothing to undo.
  void Reset(std::string_view text);
  // Both ends are clamped to the text.
  void Select(std::size_t anchor, std::size_t caret);
  // The caret moves; the anchor follows unless the selection is being extended.
  void MoveCaret(std::size_t caret, bool extend);
  // Selects the run of non-blanks (or of blanks) holding character `index`.
  void SelectWordAt(std::size_t index);

  // Replaces [start, end) with `s` and leaves the caret after it. Refused whole, changing
  // nothing, when the new text is longer than kMaxText or does not satisfy `fits`; a removal is
  // never refused. True when the text changed.
  bool Splice(std::size_t start, std::size_t end, std::string_view s, const Fits& fits, Run run);
  bool ReplaceSelection(std::string_view s, const Fits& fits, Run run) {
    return Splice(SelStart(), SelEnd(), s, fits, run);
  }
  // Swaps the text and selection with those before the last edit: undoing twice redoes.
  bool Undo();

  // What may be pasted into one line: the text up to its first line break or other control
  // character.
  static std::string_view FirstLine(std::string_view s);

 private:
  struct State {
    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;
    bool operator==(const State&) const = default;
  };
  State Now() const { return {text_, caret_, anchor_}; }

  std::string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::optional<State> undo_;  // before the last edit
  State afterRun_;             // where the current run left the text
  Run run_ = Run::None;
};

}  // namespace platform::controls
