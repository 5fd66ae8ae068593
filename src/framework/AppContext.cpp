#include "framework/AppContext.h"

#include <QObject>

#include <stdexcept>

namespace {

const char* const kProperty = "lindavoAppContext";

AppContext* g_application = nullptr;

}  // namespace

AppContext::~AppContext()
{
    if (g_application == this)
        g_application = nullptr;
}

fb::Connection& AppContext::connection() const
{
    if (!m_connection)
        throw std::logic_error("The application context has no database connection");
    return *m_connection;
}

void AppContext::reopenIfLost()
{
    if (!m_lost || !m_reopen)
        return;
    m_reopen();
    m_lost = false;
}

void AppContext::offerLoginAgain() const
{
    if (m_loginAgain)
        m_loginAgain();
}

void AppContext::attach(QObject* window)
{
    window->setProperty(kProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

AppContext* AppContext::find(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent()) {
        const QVariant attached = o->property(kProperty);
        if (attached.isValid())
            return reinterpret_cast<AppContext*>(attached.value<quintptr>());
    }
    return g_application;
}

AppContext& AppContext::of(const QObject* object)
{
    AppContext* context = find(object);
    if (!context)
        throw std::logic_error(
            "No application context: neither attached to the window nor made for the application");
    return *context;
}

void AppContext::setApplication(AppContext* context)
{
    g_application = context;
}

AppContext* AppContext::application()
{
    return g_application;
}

AppContext& AppContext::standalone()
{
    static AppContext context;
    return context;
}

void AppContext::useConnection(fb::Connection* connection)
{
    AppContext& context = standalone();
    context.setConnection(connection);
    if (!connection) {
        context.setUser({});
        context.setReopen(nullptr);
        context.setLoginAgain(nullptr);
    }
    setApplication(connection ? &context : nullptr);
}
