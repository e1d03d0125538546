#pragma once

#include "services/EditorSection.h"

class AppServices;
class EditorNavigation;
class QWidget;

// The screen the editor's detail area shows for `section`: the home screen, the editor of a mode the store
// holds, the Default, the tricks or the settings. The modes section without a known mode is the root's own
// empty state and never comes here. The result has no parent; the caller takes it.
QWidget* makeSectionView(AppServices& services, EditorNavigation& navigation, const EditorSection& section);
