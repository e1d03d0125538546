#pragma once

#include <QSize>

// The shell's window sizes and how the editor window lays out its detail, for the tests of the views
// below the shell, which lay those views out as the windows do but cannot see the shell's headers. The
// shell's tests fail to build when these are not the sizes the shell uses.
namespace testing_support::windows {

inline constexpr QSize editorSize{1040, 700};
inline constexpr QSize editorMinimumSize{900, 620};
inline constexpr QSize walkthroughSize{880, 600};
// The editor's detail starts past the sidebar; the mode editor keeps its content this far from its sides.
inline constexpr int editorDetailLeading = 268;
inline constexpr int modeEditorInset = 28;

// The width the mode editor gives its Dock in the default and in the smallest editor window.
inline constexpr int editorDockWidth = editorSize.width() - editorDetailLeading - 2 * modeEditorInset;
inline constexpr int smallestEditorDockWidth =
    editorMinimumSize.width() - editorDetailLeading - 2 * modeEditorInset;

} // namespace testing_support::windows
