// Contact bookkeeping. Box2D reports touches between fixtures while it
// steps, when the world is locked; we count them per pair of colliders and
// turn the counts into enter, stay and exit reports after the step. A pair
// lives as long as any of its fixtures touch, so rebuilding a shape (a
// mirrored hero, a resized box) does not report the contact again, while
// switching a collider off ends its pairs outright.
#include <algorithm>
#include <bit>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_internal.h"

namespace canopy {

namespace {

PairKey keyOf(const Collider& x, const Collider& y) {
    return x.serial() < y.serial() ? PairKey{x.serial(), y.serial()} : PairKey{y.serial(), x.serial()};
}

GameObject* bodyObjectOf(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? &rb->gameObject() : nullptr;
}

// The contact handlers of an object's behaviours, one bit each
// (contactHandlerBit), and which of its components have any; a class the
// registry does not know hears them all.
ReceiverCache receiversOf(const GameObject* o) {
    ReceiverCache r;
    r.object = o;
    r.version = o->componentsVersion();
    const auto& list = o->components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const Behaviour* b = list[i]->asBehaviour()) {
            const TypeInfo* type = TypeRegistry::instance().of(*b);
            const std::uint8_t bits = type ? type->contactHandlers : TypeInfo::kAllContactHandlers;
            r.handlers |= bits;
            if (bits && i < ReceiverCache::kListenerBits) r.listeners |= 1u << i;
        }
    return r;
}

// The same, remembered until the object's component list changes.
const ReceiverCache& receiversCached(const GameObject* o, ReceiverCache& cache) {
    if (cache.object != o || cache.version != o->componentsVersion()) cache = receiversOf(o);
    return cache;
}

std::uint8_t handlersCached(const GameObject* o, ReceiverCache& cache) {
    return o ? receiversCached(o, cache).handlers : 0;
}

// The handlers that would hear a report about `c`: those on its object and
// on its body's object.
std::uint8_t hearing(Collider& c) {
    return handlersCached(&c.gameObject(), PhysicsWorldAccess::ownReceivers(c)) |
           handlersCached(bodyObjectOf(c), PhysicsWorldAccess::bodyReceivers(c));
}

ContactEvent eventFor(ContactEvent::Kind kind, const ContactPair& p) {
    ContactEvent e;
    e.kind = kind;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    e.objA = &p.a->gameObject();
    e.bodyA = bodyObjectOf(*p.a);
    e.objB = &p.b->gameObject();
    e.bodyB = bodyObjectOf(*p.b);
    return e;
}

// What `target` hears, one of the objects a report about `own` goes to;
// a collider's caches serve its own object and its body's.
ReceiverCache receiversAt(Collider* own, const GameObject* target) {
    if (own) {
        if (target == &own->gameObject()) return receiversCached(target, PhysicsWorldAccess::ownReceivers(*own));
        if (target == bodyObjectOf(*own)) return receiversCached(target, PhysicsWorldAccess::bodyReceivers(*own));
    }
    return receiversOf(target);
}

// The middle of a touching contact's points and its normal, seen from `a`.
void fillContactPoint(ContactEvent& e, b2Contact* bc, const Collider* a) {
    b2WorldManifold wm;
    bc->GetWorldManifold(&wm);
    const int n = bc->GetManifold()->pointCount;
    Vec2 pt;
    for (int i = 0; i < n; ++i) pt += fromB2(wm.points[i]);
    e.point = n > 0 ? pt / static_cast<float>(n) : Vec2{};
    e.normal = fromB2(wm.normal);
    if (colliderOf(bc->GetFixtureA()) != a) e.normal = -e.normal;
}

bool awake(const Collider& c) {
    const b2Body* b = PhysicsWorldAccess::body(c);
    return b && b->GetType() != b2_staticBody && b->IsAwake();
}

}  // namespace

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    met(contact->GetFixtureA()->GetBody());
    met(contact->GetFixtureB()->GetBody());
    Collider* x = colliderOf(contact->GetFixtureA());
    Collider* y = colliderOf(contact->GetFixtureB());
    if (!x || !y) return;
    auto [it, fresh] = pairs.try_emplace(keyOf(*x, *y));
    ContactPair& p = it->second;
    if (fresh) {
        const bool xFirst = x->serial() < y->serial();
        p.a = xFirst ? x : y;
        p.b = xFirst ? y : x;
        p.key = &it->first;
        for (int side = 0; side < 2; ++side) {
            ContactPair*& head = PhysicsWorldAccess::pairs(side == 0 ? *p.a : *p.b);
            p.next[side] = head;
            if (head) head->prev[head->a == (side == 0 ? p.a : p.b) ? 0 : 1] = &p;
            head = &p;
        }
        p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        if (p.trigger) {
            p.triggerSlot = static_cast<int>(triggerPairs.size());
            triggerPairs.push_back(&p);
        }
        const b2Body* ba = PhysicsWorldAccess::body(*p.a);
        const b2Body* bb = PhysicsWorldAccess::body(*p.b);
        if (ba && bb) p.enterRelVel = fromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    }
    ++p.touching;
    p.contacts.push_back(contact);
    noteTouched(p);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    met(contact->GetFixtureA()->GetBody());
    met(contact->GetFixtureB()->GetBody());
    Collider* x = colliderOf(contact->GetFixtureA());
    Collider* y = colliderOf(contact->GetFixtureB());
    if (!x || !y) return;
    auto it = pairs.find(keyOf(*x, *y));
    if (it == pairs.end()) return;  // ended already: one of them was switched off
    ContactPair& p = it->second;
    p.touching = std::max(0, p.touching - 1);
    std::erase(p.contacts, contact);
    noteTouched(p);
}

void PhysicsWorld::Impl::noteTouched(ContactPair& p) {
    if (p.inTouched) return;
    p.inTouched = true;
    touched.push_back(&p);
}

void PhysicsWorld::Impl::erasePair(ContactPair& p) {
    for (int side = 0; side < 2; ++side) {
        Collider& own = side == 0 ? *p.a : *p.b;
        ContactPair* next = p.next[side];
        ContactPair* prev = p.prev[side];
        if (next) next->prev[next->a == &own ? 0 : 1] = prev;
        if (prev) prev->next[prev->a == &own ? 0 : 1] = next;
        else PhysicsWorldAccess::pairs(own) = next;
    }
    if (p.triggerSlot >= 0) {
        ContactPair* last = triggerPairs.back();
        triggerPairs[static_cast<std::size_t>(p.triggerSlot)] = last;
        last->triggerSlot = p.triggerSlot;
        triggerPairs.pop_back();
    }
    if (p.inTouched) std::erase(touched, &p);
    const PairKey key = *p.key;
    pairs.erase(key);
}

void PhysicsWorld::Impl::endPairsOf(Collider& c) {
    // Reported in the order of their keys, as the rest of the reports.
    std::vector<ContactPair*> ended;
    for (ContactPair* p = PhysicsWorldAccess::pairs(c); p; p = p->next[p->a == &c ? 0 : 1]) ended.push_back(p);
    std::sort(ended.begin(), ended.end(), [](const ContactPair* x, const ContactPair* y) { return *x->key < *y->key; });
    for (ContactPair* p : ended) {
        if (p->entered)
            pending.push_back({p->trigger, p->a, p->b, &p->a->gameObject(), bodyObjectOf(*p->a), &p->b->gameObject(),
                               bodyObjectOf(*p->b)});
        erasePair(*p);
    }
}

// What a pair has to report after a step; false once it is gone.
bool PhysicsWorld::Impl::reportPair(ContactPair& p, std::vector<ContactEvent>& out) {
    Collider* a = p.a;
    Collider* b = p.b;
    // A report nobody's handler would hear is not made (a collision stay
    // between an enemy's feet and the ground, every step).
    auto report = [&](ContactEvent::Kind kind) {
        return ((hearing(*a) | hearing(*b)) & contactHandlerBit(p.trigger, kind)) != 0;
    };
    if (!p.entered) {
        p.entered = true;
        if (report(ContactEvent::Enter)) {
            ContactEvent e = eventFor(ContactEvent::Enter, p);
            e.relVel = p.enterRelVel;
            if (!p.trigger && !p.contacts.empty()) fillContactPoint(e, p.contacts.front(), a);
            out.push_back(e);
        }
    } else if (p.touching > 0 && (p.trigger || awake(*a) || awake(*b)) && report(ContactEvent::Stay)) {
        // Resting piles stay quiet: a collision stay is reported while
        // either body is awake, a trigger stay always.
        ContactEvent e = eventFor(ContactEvent::Stay, p);
        if (!p.trigger && !p.contacts.empty()) {
            fillContactPoint(e, p.contacts.front(), a);
            const b2Body* ba = PhysicsWorldAccess::body(*a);
            const b2Body* bb = PhysicsWorldAccess::body(*b);
            if (ba && bb) e.relVel = fromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        }
        out.push_back(e);
    }
    if (p.touching == 0) {
        if (report(ContactEvent::Exit)) out.push_back(eventFor(ContactEvent::Exit, p));
        erasePair(p);
        return false;
    }
    return true;
}

void PhysicsWorld::Impl::collectEvents(std::vector<ContactEvent>& out) {
    // Exits of colliders switched off come first, as they happened first.
    // What was destroyed since is named by nobody.
    out.clear();
    for (const PendingExit& x : pending) {
        ContactEvent e;
        e.kind = ContactEvent::Exit;
        e.trigger = x.trigger;
        e.a = x.a.get();
        e.b = x.b.get();
        e.objA = x.objA.get();
        e.bodyA = x.bodyA.get();
        e.objB = x.objB.get();
        e.bodyB = x.bodyB.get();
        out.push_back(e);
    }
    pending.clear();
    // Only some pairs can have something to say: new ones and those whose
    // touches changed, triggers (their stays are reported every step), and
    // those of colliders on bodies awake now. The rest rest.
    auto walkAll = [&] {
        // Most pairs: walking them all in order is cheaper than sorting.
        for (ContactPair* p : touched) p->inTouched = false;
        touched.clear();
        for (auto it = pairs.begin(); it != pairs.end();) {
            ContactPair& p = (it++)->second;  // the report may erase p
            reportPair(p, out);
        }
    };
    if (lookAtEverything || (touched.size() + triggerPairs.size() + stepping.size()) * 4 > pairs.size()) return walkAll();
    ++collectNumber;
    std::vector<ContactPair*>& look = lookStore;
    look.clear();
    auto add = [&](ContactPair* p) {
        if (p->lookedAt == collectNumber) return;
        p->lookedAt = collectNumber;
        look.push_back(p);
    };
    for (ContactPair* p : touched) {
        p->inTouched = false;
        add(p);
    }
    touched.clear();
    for (ContactPair* p : triggerPairs) add(p);
    for (Rigidbody* r : stepping) {
        if (!PhysicsWorldAccess::awakeNow(*r)) continue;
        for (Collider* c : PhysicsWorldAccess::attached(*r))
            for (ContactPair* p = PhysicsWorldAccess::pairs(*c); p; p = p->next[p->a == c ? 0 : 1]) add(p);
    }
    if (look.size() * 4 > pairs.size()) return walkAll();
    std::sort(look.begin(), look.end(), [](const ContactPair* x, const ContactPair* y) { return *x->key < *y->key; });
    for (ContactPair* p : look) reportPair(*p, out);
}

namespace {

void call(Behaviour& b, const ContactEvent& e, const Contact& c) {
    using K = ContactEvent::Kind;
    if (e.trigger) {
        if (e.kind == K::Enter) b.onTriggerEnter(c);
        else if (e.kind == K::Stay) b.onTriggerStay(c);
        else b.onTriggerExit(c);
    } else {
        if (e.kind == K::Enter) b.onCollisionEnter(c);
        else if (e.kind == K::Stay) b.onCollisionStay(c);
        else b.onCollisionExit(c);
    }
}

// Hands a report to component i of `target` if it is a behaviour; false
// once the object is switched off (the rest of its behaviours then hear
// nothing of it).
bool tell(GameObject& target, std::size_t i, const ContactEvent& e, Contact& c) {
    if (!target.activeInHierarchy()) return false;
    Behaviour* b = target.components()[i]->asBehaviour();
    if (!b) return true;
    c.tag = c.gameObject->tag;  // a handler may have renamed it
    try {
        call(*b, e, c);
    } catch (const std::exception& ex) {
        logError("contact handler of " + target.name + " failed: " + ex.what());
    }
    return true;
}

// One side of a report: the behaviours on `own`'s object and on its body's
// object hear about `other`. Nothing named here is freed while reports go
// out; a handler may switch objects off or add components (they hear it
// too: a component is only ever added at the end of the list while play
// runs).
void deliverSide(const ContactEvent& e, Collider* own, Collider* other, GameObject* obj, GameObject* bodyObj,
                 float sign) {
    if (!other) return;
    const std::uint8_t bit = contactHandlerBit(e.trigger, e.kind);
    Contact c;
    c.collider = other;
    c.gameObject = &other->gameObject();
    c.ownCollider = own;
    c.point = e.point;
    c.normal = e.normal * sign;
    c.relativeVelocity = e.relVel * sign;
    GameObject* targets[2] = {obj, bodyObj != obj ? bodyObj : nullptr};
    for (GameObject* target : targets) {
        if (!target) continue;
        // Behaviours without this handler would only hear empty calls.
        const ReceiverCache heard = receiversAt(own, target);
        if (!(heard.handlers & bit)) continue;
        const std::size_t known = std::min(target->components().size(), ReceiverCache::kListenerBits);
        bool on = true;
        for (std::uint32_t bits = heard.listeners; bits && on; bits &= bits - 1)
            on = tell(*target, static_cast<std::size_t>(std::countr_zero(bits)), e, c);
        // Those beyond the first 32, and any a handler has just added.
        for (std::size_t i = known; on && i < target->components().size(); ++i) on = tell(*target, i, e, c);
    }
}

}  // namespace

void PhysicsWorld::Impl::deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        deliverSide(e, e.a, e.b, e.objA, e.bodyA, 1.0f);
        deliverSide(e, e.b, e.a, e.objB, e.bodyB, -1.0f);
    }
}

}  // namespace canopy
