/*
 * Hands the parent to QObject, which deletes the document with it.
 */
#include "ui/EditorDocument.h"

namespace vesmer::ui {

EditorDocument::EditorDocument(QObject* parent) : QObject(parent) {}

}  // namespace vesmer::ui
