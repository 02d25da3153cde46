// The base of every handler the client gives to an event. Not a host object: the client owns it.
#pragma once

#include "Core/OSMacros.h"

namespace adsk::core {

/// Slot order: destructor, the sixteen reserved slots; typed handlers add notify after them.
/// Destroying a handler removes it from every event it was added to.
class ADSK_HOST_API EventHandler {
public:
    EventHandler();
    virtual ~EventHandler();
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    static const char* classType();
    void* impl() const;

private:
    virtual void placeholderEventHandler0();
    virtual void placeholderEventHandler1();
    virtual void placeholderEventHandler2();
    virtual void placeholderEventHandler3();
    virtual void placeholderEventHandler4();
    virtual void placeholderEventHandler5();
    virtual void placeholderEventHandler6();
    virtual void placeholderEventHandler7();
    virtual void placeholderEventHandler8();
    virtual void placeholderEventHandler9();
    virtual void placeholderEventHandler10();
    virtual void placeholderEventHandler11();
    virtual void placeholderEventHandler12();
    virtual void placeholderEventHandler13();
    virtual void placeholderEventHandler14();
    virtual void placeholderEventHandler15();

    void* m_pImpl;
};

} // namespace adsk::core
