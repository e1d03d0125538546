// The window sizes the tests of the lower folders lay their views out in are the shell's own.

#include "support/WindowSizes.h"

#include "app/EditorRoot.h"
#include "app/WindowCoordinator.h"
#include "editor/ModeEditor.h"

namespace sizes = testing_support::windows;

static_assert(sizes::editorSize == Metrics::windows::editorSize);
static_assert(sizes::editorMinimumSize == Metrics::windows::editorMinimumSize);
static_assert(sizes::walkthroughSize == Metrics::windows::walkthroughSize);
static_assert(sizes::editorDetailLeading == Metrics::editorRoot::detailLeading);
static_assert(sizes::modeEditorInset == Metrics::modeEditor::insetHorizontal);
