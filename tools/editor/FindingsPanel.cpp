/*
 * Shows the checker's findings as rows of place, message and built-tree file, under a status line
 * that counts errors and warnings. The rows are rebuilt whenever the checker reports new findings,
 * and the status line is redone when checking starts or stops. Each row stores its FindingPlace
 * under column 0's user role and the source version it was found in under column 1's. A change to
 * the model greys out rows whose version is behind without rebuilding the list. Activating a row
 * emits opened with its place, and Check now calls the checker's checkNow.
 */
#include "FindingsPanel.h"

#include "CheckReport.h"
#include "SourceChecker.h"
#include "SourceModel.h"
#include "StoredText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

// Declaring the metatype lets a FindingPlace go into a row's QVariant data and come back out
// through value<>() when the row is activated.
Q_DECLARE_METATYPE(examtrainer::bank::FindingPlace)

namespace examtrainer::editor {

QString placeName(const bank::FindingPlace& place) {
    using Kind = bank::FindingPlace::Kind;
    // A question shows as its bank and number, and a test set as "category / test". Other, and any
    // kind not listed, fall through to "the source".
    switch (place.kind) {
    case Kind::Question:
        return QObject::tr("%1 %2").arg(shownText(place.bank)).arg(place.question);
    case Kind::Bank:
        return QObject::tr("bank %1").arg(shownText(place.bank));
    case Kind::TestSet:
        return QObject::tr("%1 / %2").arg(shownText(place.category), shownText(place.test));
    case Kind::Category:
        return shownText(place.category);
    case Kind::Catalogue:
        return QObject::tr("the category list");
    case Kind::Figure:
        return QObject::tr("figure %1").arg(shownText(place.figure));
    case Kind::DisabledList:
        return QObject::tr("the disabled list");
    case Kind::Other:
        break;
    }
    return QObject::tr("the source");
}

FindingsPanel::FindingsPanel(bank::SourceModel& model, bank::SourceChecker& checker,
                             QWidget* parent)
    : QWidget(parent), model_(model), checker_(checker) {
    setObjectName(QStringLiteral("findings"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("findingsStatus"));
    checkNow_ = new QPushButton(tr("Check now"), this);
    checkNow_->setObjectName(QStringLiteral("checkNow"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("findingsList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({tr("Where"), tr("Finding"), tr("File of the built tree")});
    list_->header()->resizeSection(0, 180);
    list_->header()->resizeSection(1, 560);
    list_->setToolTip(tr("Double-click a finding to open its question or test set"));

    auto* top = new QHBoxLayout;
    top->addWidget(status_, 1);
    top->addWidget(checkNow_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(list_);

    connect(checkNow_, &QPushButton::clicked, &checker_, &bank::SourceChecker::checkNow);
    connect(&checker_, &bank::SourceChecker::findingsChanged, this, &FindingsPanel::refill);
    connect(&checker_, &bank::SourceChecker::checkingChanged, this, &FindingsPanel::updateStatus);
    // An edit makes the existing findings older without changing them, so the status and greying
    // are redone here but the list is not refilled.
    connect(&model_, &bank::SourceModel::changed, this, [this] {
        updateStatus();
        markOlder();
    });
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit opened(item->data(0, Qt::UserRole).value<bank::FindingPlace>());
    });
    refill();
}

void FindingsPanel::refill() {
    list_->clear();
    const QIcon error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // Items are collected first and added to the tree in one call.
    QList<QTreeWidgetItem*> items;
    for (const bank::PlacedFinding& f : checker_.findings()) {
        auto* item = new QTreeWidgetItem({placeName(f.place), f.finding.message, f.finding.file});
        const bool isError = f.finding.severity == bank::Severity::Error;
        item->setIcon(0, isError ? error : warning);
        item->setData(0, Qt::UserRole, QVariant::fromValue(f.place));
        item->setToolTip(1, f.finding.message);
        item->setData(0, Qt::AccessibleTextRole, isError ? tr("error") : tr("warning"));
        // The version goes under column 1's user role because column 0's holds the place;
        // markOlder reads it back from there.
        item->setData(1, Qt::UserRole, f.version);
        items << item;
    }
    list_->addTopLevelItems(items);
    updateStatus();
    markOlder();
}

void FindingsPanel::markOlder() {
    // A finding of an older version of the source is shown as one that may be gone by now.
    const QBrush older = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        // With the model at version 12 and a finding from version 9, behind is 3; that row is
        // greyed and its tooltip gives the age in counted's wording for 3 changes.
        const quint64 behind = model_.version() - item->data(1, Qt::UserRole).toULongLong();
        for (int column = 0; column < list_->columnCount(); ++column)
            item->setForeground(column, behind == 0 ? QBrush() : older);
        item->setToolTip(0, behind == 0 ? QString()
                                        : tr("Found in the source as it was %1 ago")
                                              .arg(bank::counted(behind, "change", "changes")));
    }
}

void FindingsPanel::updateStatus() {
    int errors = 0;
    int warnings = 0;
    for (const bank::PlacedFinding& f : checker_.findings())
        ++(f.finding.severity == bank::Severity::Error ? errors : warnings);
    QString text = bank::counted(errors, "error", "errors") + QStringLiteral(", ") +
                   bank::counted(warnings, "warning", "warnings");
    const quint64 checked = checker_.checkedVersion();
    // These cases are checked in order, and a running check wins. A checked version of 0 replaces
    // the counts with "Not checked yet". Otherwise the note is added only when the versions
    // differ, as with the source checked at 5 and now at 7.
    if (checker_.isChecking())
        text += tr(" — checking…");
    else if (checked == 0)
        text = tr("Not checked yet");
    else if (checked != model_.version())
        text += tr(" — the source has changed since it was checked");
    status_->setText(text);
}

} // namespace examtrainer::editor
