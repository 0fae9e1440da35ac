#pragma once

#include <QUrl>
#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QToolButton;

namespace examtrainer::editor {

// One figure list of a question: the names of its figures in order, with buttons to add, take
// out and move them. A picture file dropped on the list (or chosen with "Add…") is handed on to
// become a figure of the store.
class FigureListEditor : public QWidget {
    Q_OBJECT
public:
    FigureListEditor(const QString& objectName, const QString& title, QWidget* parent = nullptr);

    void setNames(const std::vector<std::string>& names);
    std::vector<std::string> names() const { return names_; }
    QListWidget* list() const { return list_; }

signals:
    // The author took a figure out or moved one.
    void namesEdited(const std::vector<std::string>& names);
    // Picture files dropped on the list or chosen, to be added at its end.
    void picturesGiven(const QList<QUrl>& files);
    // A figure of the list to be shown.
    void figureOpened(const std::string& name);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void move(int by);
    void updateButtons();

    QListWidget* list_ = nullptr;
    QToolButton* add_ = nullptr;
    QToolButton* remove_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    std::vector<std::string> names_;
};

} // namespace examtrainer::editor
