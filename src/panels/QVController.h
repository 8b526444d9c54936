#pragma once

class Brevant;
class PageHost;

// Child controls of a panel that take the panel's device object and editor window. Each setter
// only stores the value; the panel calls them after it has stored its own.
class QVController {
public:
    virtual ~QVController() = default;
    virtual Brevant *brevant() const = 0;
    virtual void brevant(Brevant *device) = 0;
    virtual PageHost *host() const = 0;
    virtual void host(PageHost *window) = 0;
};
