#include "platform/accessibility/PlatformAccessibility.h"

#include "platform/accessibility/ImageAccessible.h"
#include "platform/widgets/Announcer.h"
#include "platform/widgets/Label.h"
#include "platform/accessibility/LinkAccessible.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/accessibility/SpinEditAccessible.h"

#include <QAccessible>

namespace {

// Qt asks with the class names of the object from the most derived upwards; a widget derived
// from ours (TImage2000 from TImage) is met under our class's name.
QAccessibleInterface* PlatformAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TSpinEdit")) return new TSpinEditAccessible(static_cast<TSpinEdit*>(object));
    if (className == QLatin1String("TImage")) return new TImageAccessible(static_cast<TImage*>(object));
    if (className == QLatin1String("TLabel") && static_cast<TLabel*>(object)->Link())
        return new TLinkAccessible(static_cast<TLabel*>(object));
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(static_cast<Announcer*>(object), QAccessible::Notification);
    return nullptr;
}

}  // namespace

void InstallPlatformAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PlatformAccessibleFactory);
        return true;
    }();
    (void)installed;
}
