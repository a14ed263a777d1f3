// The edit's text model: selection, splicing with its refusals, and the one-level undo.
#include "platform/controls/line_edit.h"

#include <algorithm>

namespace platform::controls {

// Holds the operations that keep caret and anchor within the text. Insertions and removals go
// through Splice, which stores the state before a run in undo_ and the state it left in afterRun_;
// Undo swaps with the first, and the next Splice compares with the second.
void LineEdit::Reset(std::string_view text) {
  text_ = std::string(text.substr(0, kMaxText));
  caret_ = anchor_ = 0;
  undo_.reset();
  run_ = Run::None;
}

void LineEdit::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
}

void LineEdit::MoveCaret(std::size_t caret, bool extend) {
  caret_ = std::min(caret, text_.size());
  if (!extend) anchor_ = caret_;
}

void LineEdit::SelectWordAt(std::size_t index) {
  if (text_.empty()) return;
  index = std::min(index, text_.size() - 1);
  const bool blank = text_[index] == ' ';
  std::size_t start = index;
  std::size_t end = index + 1;
  while (start > 0 && (text_[start - 1] == ' ') == blank) --start;
  while (end < text_.size() && (text_[end] == ' ') == blank) ++end;
  anchor_ = start;
  caret_ = end;
}

bool LineEdit::Splice(std::size_t start, std::size_t end, std::string_view s, const Fits& fits, Run run) {
  end = std::min(end, text_.size());
  start = std::min(start, end);
  // Delete at the end of the text lands here and must not replace the undo state.
  if (start == end && s.empty()) return false;
  // Edits a copy, so a refusal leaves the members untouched.
  std::string candidate = text_;
  candidate.replace(start, end - start, s);
  if (!s.empty() && (candidate.size() > kMaxText || (fits && !fits(candidate)))) return false;
  // A run goes on only from exactly where it left the text; anything else between starts anew.
  if (run == Run::None || run != run_ || Now() != afterRun_) undo_ = Now();
  text_ = std::move(candidate);
  caret_ = anchor_ = start + s.size();
  run_ = run;
  // Taken last, once text and caret are final, or the next edit would never match it.
  afterRun_ = Now();
  return true;
}

bool LineEdit::Undo() {
  if (!undo_) return false;
  State before = Now();
  text_ = std::move(undo_->text);
  caret_ = undo_->caret;
  anchor_ = undo_->anchor;
  undo_ = std::move(before);
  // Ends the run, so the next edit saves its own undo state.
  run_ = Run::None;
  return true;
}

std::string_view LineEdit::FirstLine(std::string_view s) {
  const auto stop =
      std::find_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
  return s.substr(0, static_cast<std::size_t>(stop - s.begin()));
}

}  // namespace platform::controls
