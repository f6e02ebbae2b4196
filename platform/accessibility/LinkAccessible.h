#pragma once

#include "platform/widgets/Label.h"

#include <QAccessibleWidget>

// A label marked as a link, as a screen reader meets it: a link named by its caption (or its
// accessible name) whose press action clicks it.
class TLinkAccessible : public QAccessibleWidget {
public:
    explicit TLinkAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text type) const override {
        const auto* label = static_cast<const TLabel*>(widget());
        if (type == QAccessible::Name && label->accessibleName().isEmpty()) return label->text();
        if (type == QAccessible::Value) return label->text();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) emit static_cast<TLabel*>(widget())->Click();
        else QAccessibleWidget::doAction(actionName);
    }
};
