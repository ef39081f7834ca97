<?php

declare(strict_types=1);

namespace Velmora\Console;

use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\UserRepository;

// The front controller's work: find the route, check the role and (for every POST) the CSRF
// token before any action runs, and send every answer with the security headers.
final class App
{
    public function __construct(private readonly Context $context)
    {
    }

    public function handle(Request $request): Response
    {
        try {
            $response = $this->dispatch($request);
        } catch (\Throwable $error) {
            error_log('console: ' . get_class($error) . ': ' . $error->getMessage());
            $response = $this->context->page('error.twig', ['message' => 'error.server'], 500);
        }
        return self::secured($response);
    }

    private function dispatch(Request $request): Response
    {
        $route = null;
        $pathKnown = false;
        foreach (Routes::table() as $candidate) {
            if ($candidate[1] === $request->path) {
                $pathKnown = true;
                if ($candidate[0] === $request->method) {
                    $route = $candidate;
                }
            }
        }
        if ($route === null) {
            return $this->context->page('error.twig', ['message' => 'error.notfound'], $pathKnown ? 405 : 404);
        }
        [, , $action, $role] = $route;
        $userId = $this->context->session->userId();
        if ($userId !== null) {
            $user = (new UserRepository($this->context->db()))->find($userId);
            $this->context->user = $user !== null && (int)$user['Enabled'] === 1 ? $user : null;
        }
        if ($request->method === 'POST' && !$this->context->session->csrfValid($request->form('csrf'))) {
            return $this->context->page('error.twig', ['message' => 'error.csrf'], 403);
        }
        if ($role !== null) {
            if ($this->context->user === null) {
                return $request->method === 'GET'
                    ? Response::redirect('/signin?next=' . rawurlencode($request->path))
                    : $this->context->page('error.twig', ['message' => 'error.forbidden'], 403);
            }
            if (!$this->context->role()->allows($role)) {
                return $this->context->page('error.twig', ['message' => 'error.forbidden'], 403);
            }
        }
        return (new $action())($request, $this->context);
    }

    public static function secured(Response $response): Response
    {
        $response->headers += [
            'Content-Security-Policy' => "default-src 'none'; script-src 'self'; style-src 'self'; "
                . "img-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'",
            'X-Frame-Options' => 'DENY',
            'X-Content-Type-Options' => 'nosniff',
            'Referrer-Policy' => 'same-origin',
            'Cache-Control' => 'no-store',
        ];
        return $response;
    }
}
